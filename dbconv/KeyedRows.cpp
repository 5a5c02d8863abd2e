#include "dbconv/KeyedRows.h"

#include <cmath>

std::optional<qint64> KeyedRows::keyOf(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::SChar:
            return value.toLongLong();
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
            if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 9.0e15)
                return std::nullopt;
            return static_cast<qint64>(number);
        }
        default:
            return std::nullopt;
    }
}

KeyedRows::KeyedRows(jet::Database db, QString sql, QString keyColumn, QStringList columns)
    : db_(std::move(db)),
      sql_(std::move(sql)),
      keyColumn_(std::move(keyColumn)),
      columns_(std::move(columns)) {}

const QList<KeyedRows::Row>& KeyedRows::rowsOf(qint64 key) {
    static const QList<Row> kNone;
    load();
    const auto found = rows_.constFind(key);
    return found == rows_.constEnd() ? kNone : *found;
}

const KeyedRows::Row* KeyedRows::firstOf(qint64 key) {
    const QList<Row>& rows = rowsOf(key);
    return rows.isEmpty() ? nullptr : &rows.first();
}

void KeyedRows::load() {
    if (failure_) throw *failure_;
    if (loaded_) return;
    try {
        jet::Recordset rs = db_.OpenRecordset(sql_);
        const jet::Field key = rs.Fields(keyColumn_);
        QList<jet::Field> fields;
        for (const QString& column : columns_) fields.append(rs.Fields(column));
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::optional<qint64> k = keyOf(key.Value());
            if (!k) continue;
            Row row;
            row.reserve(fields.size());
            for (const jet::Field& field : fields) row.append(field.Value());
            rows_[*k].append(std::move(row));
        }
        rs.Close();
    } catch (const vb::VbError& error) {
        rows_.clear();
        failure_ = error;
        throw;
    }
    loaded_ = true;
}
