/*
 * Works out what a new row's columns start with, checks values before they are stored, and adds
 * the place to errors that storing raises. Values are expected in the form
 * ValueConverter::toColumn gives them. When a check or conversion fails, the caller passes the
 * error to raiseAt() with a callback that supplies the row's values, from which the key text is
 * built.
 */
#include "platform/jet/StoreRules.h"

#include "platform/jet/EngineError.h"
#include "platform/jet/Statement.h"
#include "platform/jet/ValueConverter.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

namespace jet {

namespace {

// raiseAt() adds the table, field and key to these errors alone; others pass through unchanged.
constexpr long kStoreErrors[] = {error::ConversionError, error::FieldTooSmall, error::Overflow,
                                 error::NullInIndex,     error::FieldRequired, error::ZeroLengthNotAllowed,
                                 error::DuplicateKey};

// The columns that name a row: the primary key's, else the first unique index's.
QStringList keyColumns(const TableInfo& table) {
    // A primary index wins wherever it stands in the list, so the first unique one is only
    // remembered until the loop ends.
    const IndexInfo* key = nullptr;
    for (const IndexInfo& index : table.indexes) {
        if (index.primary) return index.fields;
        if (index.unique && !key) key = &index;
    }
    return key ? key->fields : QStringList();
}

// "物件番号 = 12, 部屋 = '101'" for the key columns the row holds a value in.
QString keyText(const TableInfo& table, const StoreRules::RowValue& rowValue) {
    QStringList parts;
    for (const QString& name : keyColumns(table)) {
        const int at = table.column(name);
        if (at < 0) continue;
        const QVariant value = rowValue(at);
        // A key column without a value is left out, so a new row may be named by part of its key
        // or not at all.
        if (!value.isValid() || vb::IsNull(value)) continue;
        const bool text = value.metaType().id() == QMetaType::QString;
        parts << table.columns[at].name + QStringLiteral(" = ") +
                     (text ? u'\'' + value.toString() + u'\'' : vb::Text(value));
    }
    return parts.join(QStringLiteral(", "));
}

QString unquoteDefault(const QString& text) {
    // Needs at least two characters with the same quote at both ends, which defaultFor() tests
    // first. 'it''s' becomes it's.
    const QChar quote = text.front();
    return text.mid(1, text.size() - 2).replace(QString(2, quote), QString(quote));
}

}  // namespace

QVariant StoreRules::defaultFor(const ColumnInfo& column) {
    QString text = column.defaultValue.trimmed();
    // "=Now()" and "Now()" mean the same default.
    if (text.startsWith(QLatin1Char('='))) text = text.mid(1).trimmed();
    QVariant literal = text.isEmpty() ? vb::Null() : QVariant(text);
    // Quoted text is tested first, so "Now()" within quotes stays text and is not evaluated.
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front()) {
        literal = unquoteDefault(text);
    } else if (text.compare(QLatin1String("Now()"), Qt::CaseInsensitive) == 0) {
        literal = vb::Now();
    } else if (text.compare(QLatin1String("Date()"), Qt::CaseInsensitive) == 0) {
        literal = vb::ZoneFree(vb::Now().date());
    }
    try {
        return ValueConverter::toColumn(column, literal);
    } catch (const vb::VbError&) {
        // Null here is not the last word: SqlWrite::apply() checks it next, and a required column
        // then raises FieldRequired.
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
        // The key is tested first, so Null in a key column that is also required raises
        // NullInIndex.
        if (inPrimaryKey) error::raise(error::NullInIndex, source);
        if (column.required) error::raise(error::FieldRequired, source, column.name);
    } else if (id == QMetaType::QString && !column.allowZeroLength &&
               static_cast<const QString*>(stored.constData())->isEmpty()) {
        error::raise(error::ZeroLengthNotAllowed, source, column.name);
    }
}

QVariant StoreRules::storedValue(sqlite3* db, const TableInfo& table, int column, qint64 rowid) {
    try {
        Statement stored(db,
                         QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                             .arg(quoteName(table.columns[column].name), quoteName(table.name)),
                         QStringLiteral("DAO.Recordset"));
        stored.bind(1, rowid);
        // A row that is gone gives an invalid value, which keyText() skips.
        return stored.step() ? ValueConverter::read(stored.handle(), 0, table.columns[column].type)
                             : QVariant();
    } catch (const vb::VbError&) {
        // The value only helps to describe another error, so a failure here must not take that
        // error's place.
        return QVariant();
    }
}

void StoreRules::raiseAt(const vb::VbError& error, const TableInfo& table, int column,
                         const RowValue& rowValue) {
    if (std::find(std::begin(kStoreErrors), std::end(kStoreErrors), error.number()) == std::end(kStoreErrors))
        throw error;
    // For table t, column c and key id = 12 the description gains （テーブル 't'、フィールド 'c'、キー id = 12）.
    // The number and source stay the same, so handlers that test the number still work.
    QString where = QStringLiteral("テーブル '") + table.name + u'\'';
    if (column >= 0) where += QStringLiteral("、フィールド '") + table.columns[column].name + u'\'';
    const QString key = keyText(table, rowValue);
    if (!key.isEmpty()) where += QStringLiteral("、キー ") + key;
    throw vb::VbError(error.number(),
                      error.description() + QStringLiteral("（") + where + QStringLiteral("）"),
                      error.source());
}

}  // namespace jet
