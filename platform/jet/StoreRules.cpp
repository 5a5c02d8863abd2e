#include "platform/jet/StoreRules.h"

#include "platform/jet/EngineError.h"
#include "platform/jet/ValueConverter.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QDateTime>

namespace jet {

namespace {

QString unquoteDefault(const QString& text) {
    const QChar quote = text.front();
    return text.mid(1, text.size() - 2).replace(QString(2, quote), QString(quote));
}

}  // namespace

QVariant StoreRules::defaultFor(const ColumnInfo& column) {
    QString text = column.defaultValue.trimmed();
    if (text.startsWith(QLatin1Char('='))) text = text.mid(1).trimmed();
    QVariant literal = text.isEmpty() ? vb::Null() : QVariant(text);
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front()) {
        literal = unquoteDefault(text);
    } else if (text.compare(QLatin1String("Now()"), Qt::CaseInsensitive) == 0) {
        literal = QDateTime::currentDateTime();
    } else if (text.compare(QLatin1String("Date()"), Qt::CaseInsensitive) == 0) {
        literal = QDateTime(QDate::currentDate(), QTime(0, 0));
    }
    try {
        return ValueConverter::toColumn(column, literal);
    } catch (const vb::VbError&) {
        return vb::Null();
    }
}

std::vector<char> StoreRules::primaryKeyColumns(const TableInfo& table) {
    std::vector<char> inKey(table.columns.size(), 0);
    for (const IndexInfo& index : table.indexes) {
        if (!index.primary) continue;
        for (const QString& name : index.fields) {
            const int at = table.column(name);
            if (at >= 0) inKey[at] = 1;
        }
    }
    return inKey;
}

void StoreRules::check(const ColumnInfo& column, const QVariant& stored, bool inPrimaryKey,
                       const QString& source) {
    const int id = stored.metaType().id();
    if (id == QMetaType::Nullptr || id == QMetaType::UnknownType) {
        if (inPrimaryKey) error::raise(error::NullInIndex, source);
        if (column.required) error::raise(error::FieldRequired, source, column.name);
    } else if (id == QMetaType::QString && !column.allowZeroLength &&
               static_cast<const QString*>(stored.constData())->isEmpty()) {
        error::raise(error::ZeroLengthNotAllowed, source, column.name);
    }
}

}  // namespace jet
