/*
 * Chooses sample values for the columns of a table. The constructor gives every column a Kind
 * once, from its type, its indexes and, for text, its name; value() then turns that Kind and a row
 * number into a QVariant, passing text kinds on to text(). The random choices come from the
 * caller's Prng, so adding or reordering a draw changes the values that follow for the same seed.
 */
#include "tools/mkinstall/ColumnValues.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Variant.h"
#include "tools/mkinstall/SampleText.h"

#include <utility>

namespace {

using Kind = ColumnValues::Kind;

// Text columns by a part of their name; the first row that applies wins.
const QList<std::pair<QString, Kind>> kTextHints = {
    {"フリガナ", Kind::Kana},   {"和暦築年月", Kind::Era},      {"西暦築年月", Kind::Western},
    {"築年月", Kind::Era},      {"送信", Kind::DateText},       {"日", Kind::DateText},
    {"Email", Kind::Mail},      {"メールアドレス", Kind::Mail}, {"URL", Kind::Url},
    {"郵便番号", Kind::Postal}, {"Tel", Kind::Phone},           {"Fax", Kind::Phone},
    {"FAX", Kind::Phone},       {"電話", Kind::Phone},          {"住所", Kind::Address},
    {"氏名", Kind::Name},       {"使用者名", Kind::Name},       {"オーナー名", Kind::Name},
    {"口座名義", Kind::Name},   {"担当者", Kind::Staff},        {"削除者", Kind::Staff},
    {"更新者", Kind::Staff},    {"業者名", Kind::Company},      {"会社", Kind::Company},
    {"物件名", Kind::Building}, {"駅名", Kind::Station},        {"沿線", Kind::Line},
    {"間取", Kind::Layout},     {"建物構造", Kind::Structure},  {"入居年月", Kind::DateText},
};

// Decides which unique columns can take a row number as their value; unique text and date columns
// are treated as ordinary ones.
bool isNumeric(int type) {
    return type == jet::dbByte || type == jet::dbInteger || type == jet::dbLong || type == jet::dbSingle ||
           type == jet::dbDouble || type == jet::dbCurrency;
}

}  // namespace

ColumnValues::ColumnValues(const jet::DdlTable& table) {
    QStringList keys;
    // Only an index over a single field makes its column a key. In a unique index over two fields,
    // each may repeat as long as the pair does not.
    for (const jet::DdlIndex& index : table.indexes)
        if ((index.primary || index.unique) && index.fields.size() == 1) keys << index.fields.first();
    // Every column gets an entry, skipped ones too, so the index passed to value() is the column's
    // position in the table.
    for (const jet::DdlColumn& column : table.columns) {
        const bool key = keys.contains(column.name) && isNumeric(column.jetType);
        columns_.append({column.name, kindOf(column, key), column.size,
                         !key && column.jetType != jet::dbBoolean && !column.required});
    }
}

ColumnValues::Kind ColumnValues::kindOf(const jet::DdlColumn& column, bool key) {
    // Comes before the key test, because an automatic number that is also the primary key would
    // otherwise be given a value.
    if (column.autoIncrement) return Kind::Skip;
    if (key) return Kind::Key;
    switch (column.jetType) {
        case jet::dbBoolean:
            return Kind::Flag;
        case jet::dbByte:
        case jet::dbInteger:
            return Kind::Small;
        case jet::dbLong:
            return Kind::Number;
        case jet::dbSingle:
        case jet::dbDouble:
        case jet::dbCurrency:
            return Kind::Amount;
        case jet::dbDate:
            return Kind::Date;
        case jet::dbMemo:
            return Kind::Memo;
        default:
            break;
    }
    // Seven characters have no room for the hyphen: 123-4567 cut to 7 would lose its last digit,
    // so such a column gets 1234567.
    if (column.name == u"郵便番号" && column.size <= 7) return Kind::PostalDigits;
    // The order of the hints matters: 西暦築年月 also contains 築年月, so it has to be met first. The
    // match is case-sensitive, hence both Fax and FAX.
    for (const auto& [part, kind] : kTextHints)
        if (column.name.contains(part)) return kind;
    return Kind::Text;
}

QVariant ColumnValues::value(int column, int row, Prng& rng) const {
    const Column& c = columns_.at(column);
    if (c.kind == Kind::Skip) return {};
    // Keys, flags and required columns are never marked nullable, so Null cannot reach them.
    if (c.nullable && rng.percent(6)) return vb::Null();
    switch (c.kind) {
        case Kind::Key:
            // Row 0 gives 1, row 1 gives 2: different rows get different keys without a draw.
            return row + 1;
        case Kind::Flag:
            return rng.percent(50);
        case Kind::Small:
            return static_cast<int>(rng.below(10));
        case Kind::Number:
            return static_cast<int>(rng.below(1000));
        case Kind::Amount:
            // Tenths from 0.0 to 199.9: a draw of 1234 gives 123.4.
            return static_cast<double>(rng.below(2000)) / 10.0;
        case Kind::Date:
            return SampleText::dateTime(rng);
        default:
            return text(c, rng);
    }
}

QVariant ColumnValues::text(const Column& c, Prng& rng) const {
    QString t;
    switch (c.kind) {
        case Kind::Memo:
            t = SampleText::memo(rng);
            break;
        case Kind::Name:
            t = SampleText::fullName(rng);
            break;
        case Kind::Kana:
            t = SampleText::kanaName(rng);
            break;
        case Kind::Company:
            t = SampleText::companyName(rng);
            break;
        case Kind::Building:
            t = SampleText::buildingName(rng);
            break;
        case Kind::Address:
            t = SampleText::address(rng);
            break;
        case Kind::Postal:
            t = SampleText::postalCode(rng);
            break;
        case Kind::PostalDigits:
            t = SampleText::postalCode(rng).remove(u'-');
            break;
        case Kind::Phone:
            t = SampleText::phone(rng);
            break;
        case Kind::Mail:
            t = SampleText::email(rng);
            break;
        case Kind::Url:
            t = QStringLiteral("http://www.example.jp/%1/").arg(rng.below(500));
            break;
        case Kind::Station:
            t = rng.pick(SampleText::lines().at(rng.below(SampleText::lines().size())).stations);
            break;
        case Kind::Line:
            t = SampleText::lines().at(rng.below(SampleText::lines().size())).name;
            break;
        case Kind::DateText:
            // Some dates are an empty string, which is a different value from the Null that
            // value() may return.
            t = rng.percent(20) ? QString() : SampleText::dateText(rng);
            break;
        case Kind::Era:
            t = rng.percent(15) ? QString() : SampleText::eraYearMonth(rng);
            break;
        case Kind::Western:
            t = SampleText::westernYearMonth(rng);
            break;
        case Kind::Layout:
            t = rng.pick(SampleText::layouts());
            break;
        case Kind::Structure:
            t = rng.pick(SampleText::structures());
            break;
        case Kind::Staff:
            t = SampleText::staff(rng);
            break;
        default:
            t = rng.pick(SampleText::kinds()) + SampleText::fullWidthDigits(QString::number(rng.below(100)));
    }
    // Padding comes before the cut, so a 10-character text in a column of size 10 becomes a space
    // and its first 9 characters. Memos stay unpadded, and a size of 0 means no limit.
    if (c.kind != Kind::Memo && rng.percent(5)) t = u' ' + t + u' ';
    return c.size > 0 ? t.left(c.size) : t;
}
