#include "dbconv/ColumnReader.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

QVariant ColumnReader::read(Reading reading, const QVariant& value) {
    switch (reading) {
        case Reading::Raw:
            return value;
        case Reading::Text:
            return vb::Text(value);
        case Reading::Trimmed:
            return vb::Trim(vb::Text(value));
        case Reading::OneLine:
            return RemoveNewLines(vb::Text(value));
        case Reading::Number:
            return vb::Val(vb::Text(value));
    }
    return value;
}

QString ColumnReader::RemoveNewLines(const QString& text) {
    QString result = text;
    result.remove(QChar(13));
    result.remove(QChar(10));
    return vb::Trim(result);
}

void ColumnReader::copy(const jet::Recordset& from, jet::Recordset& to,
                        std::span<const ColumnReading> columns) {
    for (const ColumnReading& entry : columns) {
        const QString name = QString::fromUtf8(entry.column);
        to.setValue(name, read(entry.reading, from.value(name)));
    }
}
