/*
 * Answers lookups by key from a query that is run once, at the first lookup. rowsOf and firstOf
 * both pass through load, which keeps either the rows or the error that reading them raised. read
 * copies the wanted values into blocks and sorts pointers to them by key, so a lookup is a binary
 * search over keys_. keys_ and rows_ run in parallel and rows_ points into blocks_, so the three
 * are filled and cleared together.
 */
#include "dbconv/KeyedRows.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
            // Up to 9.0e15 a double holds whole numbers exactly, so the cast loses nothing: 12.0
            // gives 12, while 12.5 and NaN give no key.
            if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 9.0e15)
                return std::nullopt;
            return static_cast<qint64>(number);
        }
        // A text has no key even when it consists of digits, such as "12".
        default:
            return std::nullopt;
    }
}

KeyedRows::KeyedRows(jet::Database db, QString sql, QString keyColumn, QStringList columns)
    : db_(std::move(db)),
      sql_(std::move(sql)),
      keyColumn_(std::move(keyColumn)),
      columns_(std::move(columns)) {}

std::span<const KeyedRows::Row> KeyedRows::rowsOf(qint64 key) {
    load();
    const auto [first, last] = std::equal_range(keys_.cbegin(), keys_.cend(), key);
    // With keys 3, 5, 5, 8 the key 5 gives first at 1 and last at 3, so two rows from rows_[1]; an
    // absent key gives first equal to last and an empty span.
    return {rows_.data() + (first - keys_.cbegin()), std::size_t(last - first)};
}

const KeyedRows::Row* KeyedRows::firstOf(qint64 key) {
    const std::span<const Row> rows = rowsOf(key);
    return rows.empty() ? nullptr : &rows.front();
}

void KeyedRows::load() {
    if (failure_) throw *failure_;
    if (loaded_) return;
    try {
        read();
    } catch (const vb::VbError& error) {
        blocks_.clear();
        keys_.clear();
        rows_.clear();
        failure_ = error;
        throw;
    }
    loaded_ = true;
}

void KeyedRows::read() {
    jet::Recordset rs = db_.OpenRecordset(sql_);
    const jet::Field key = rs.Fields(keyColumn_);
    std::vector<jet::Field> fields;
    for (const QString& column : columns_) fields.push_back(rs.Fields(column));
    std::vector<std::pair<qint64, const QVariant*>> keyed;  // a row's key and where its values begin
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::optional<qint64> k = keyOf(key.Value());
        if (!k) continue;
        // This must come before the address is taken: it may open a new block, and the room it
        // assures keeps the push_backs below from moving the values.
        std::vector<QVariant>& block = blockFor(fields.size());
        keyed.emplace_back(*k, block.data() + block.size());
        for (const jet::Field& field : fields) block.push_back(field.Value());
    }
    rs.Close();
    // A stable sort keeps the query's order within each key.
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(keyed.begin(), keyed.end(), byKey))
        std::stable_sort(keyed.begin(), keyed.end(), byKey);
    keys_.reserve(keyed.size());
    rows_.reserve(keyed.size());
    for (const auto& [k, at] : keyed) {
        keys_.push_back(k);
        rows_.push_back(Row(at));
    }
}

std::vector<QVariant>& KeyedRows::blockFor(std::size_t values) {
    constexpr std::size_t kBlockValues = 8192;
    // With three columns and a capacity of 8192, 2730 rows leave two places free, so the next row
    // opens a new block. When blocks_ itself grows, the inner vectors are moved with their
    // buffers, so pointers to the values stay valid.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < values) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlockValues, values));
    }
    return blocks_.back();
}
