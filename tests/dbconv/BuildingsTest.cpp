/*
 * Runs the conversion of buildings and of building links against an old and a new database and
 * checks the rows, the log and the result that come out. A test first puts rows into the old
 * database, then calls the procedure on the core object, and at last reads the new database back
 * by building number. The larger check is driven by a table that gives a rule to each column. The
 * expected text is worked out from the rule and from the same sample that was written, so samples,
 * rules and expectations have to be changed together.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ShownDate.h"

#include <QDateTime>

namespace {

// Shares the two databases, the core object and the log of its base fixture. What it adds serves
// the checks on converted buildings.
class BuildingsTest : public CoreFixture {
protected:
    // Fetches a single cell with a query on the building number, so a test has to give each
    // building its own number. The column name stands in brackets because it is pasted into the
    // SQL as it is.
    QVariant column(int building, const QString& name) {
        return valueOf(newDb_,
                       "SELECT [" + name + "] FROM 棟マスタ WHERE 棟番号=" + QString::number(building));
    }
    // The expected time of a rewritten row is taken from now_ of this clock, not from the
    // machine's time.
    FakeClock clock_;
};

// Three old buildings cover the cases of the transaction type: building 1 has a short word with
// blanks around it, building 2 the full word, building 3 the other short word. Columns that a row
// leaves out count as Null in the old table and show how Null is converted.
TEST_F(BuildingsTest, ConvertsEveryBuildingByItsColumnRules) {
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    // Both numbers are negative but follow different rules: the line number -5 has to come out as
    // -1, while the bus minutes -1 have to come out as Null.
    addRow(oldDb_, "棟マスタ",
           {{"棟番号", 1}, {"沿線番号", -5}, {"バス", -1}, {"取引態様", " 専任 "}, {"沿線", " x "}});
    // The full word needs no rewriting, so this row carries an old time that must survive the
    // conversion.
    addRow(oldDb_, "棟マスタ", {{"棟番号", 2}, {"取引態様", "専任媒介"}, {"更新日時", old}});
    addRow(oldDb_, "棟マスタ", {{"棟番号", 3}, {"取引態様", "一般"}});
    // Building 9 exists only in the new database. The count of 3 below holds only if the
    // conversion removes what the table held before.
    addRow(newDb_, "棟マスタ", {{"棟番号", 9}});

    EXPECT_EQ(core_.Do棟マスタ(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "棟マスタ"), 3);
    // The building code has no value of its own in the old row; it is filled from the building
    // number.
    EXPECT_EQ(column(1, "棟コード").toString(), "1");
    EXPECT_EQ(column(1, "沿線番号").toInt(), -1);
    EXPECT_TRUE(vb::IsNull(column(1, "バス")));
    // Building 2 left both columns out, and Null becomes 0 here. For minutes, therefore, Null in
    // the new table means a negative old value, not a missing one.
    EXPECT_EQ(column(2, "バス").toInt(), 0);
    EXPECT_EQ(column(2, "沿線番号").toInt(), 0);
    // Ordinary text keeps its blanks, unlike the transaction type checked next, which is trimmed
    // before its word is looked at.
    EXPECT_EQ(column(1, "沿線").toString(), " x ");
    EXPECT_EQ(column(1, "取引態様").toString(), "専任媒介");
    // Building 1 had its word changed from 専任 to 専任媒介, and that change is what sets the time. Both
    // sides pass through shownDate, so they are compared in the same form.
    EXPECT_EQ(shownDate(column(1, "更新日時").toDateTime()), shownDate(clock_.now_))
        << "a rewritten row is stamped with the local time shown";
    EXPECT_EQ(column(2, "取引態様").toString(), "専任媒介");
    // Nothing was rewritten in building 2, so the time of the old row is carried over instead of
    // the clock's.
    EXPECT_EQ(shownDate(column(2, "更新日時").toDateTime()), shownDate(old));
    EXPECT_EQ(column(3, "取引態様").toString(), "一般媒介");
    // No old row sets this column, so the 1 in all three rows comes from the conversion itself.
    EXPECT_EQ(count(newDb_, "棟マスタ", "棟情報更新=1"), 3);
    EXPECT_TRUE(log_.log().contains("棟マスタ - count:3"));
}

// Every column of the building conversion, in the order of assignment, with its rule.
enum class BuildingRule { Raw, Text, Number, Line, Minutes, One, Transaction, UpdateTime };

// The name is kept as narrow UTF-8 bytes; the test turns it into a QString before it is used in a
// query.
struct BuildingColumnCase {
    const char* column;
    BuildingRule rule;
};

// The names are those of the new table. Each is also the name of the old column it is read from,
// except 棟コード, which the test maps to 棟番号.
const BuildingColumnCase kBuildingColumns[] = {{"棟番号", BuildingRule::Raw},
                                               {"棟コード", BuildingRule::Raw},
                                               {"種別", BuildingRule::Raw},
                                               {"沿線番号", BuildingRule::Line},
                                               {"沿線", BuildingRule::Text},
                                               {"駅番号", BuildingRule::Line},
                                               {"駅名", BuildingRule::Text},
                                               {"バス", BuildingRule::Minutes},
                                               {"徒歩", BuildingRule::Minutes},
                                               {"タイプ", BuildingRule::Text},
                                               {"棟物件名", BuildingRule::Text},
                                               {"棟物件名フリガナ", BuildingRule::Text},
                                               {"郵便番号", BuildingRule::Text},
                                               {"住所1", BuildingRule::Text},
                                               {"住所2", BuildingRule::Text},
                                               {"建物構造", BuildingRule::Text},
                                               {"和暦築年月", BuildingRule::Text},
                                               {"取引態様", BuildingRule::Transaction},
                                               {"火災保険", BuildingRule::Text},
                                               {"火災保険料", BuildingRule::Number},
                                               {"保険期間", BuildingRule::Text},
                                               {"HP公開", BuildingRule::Raw},
                                               {"駐車場在否", BuildingRule::Text},
                                               {"メモ", BuildingRule::Raw},
                                               {"バス停種別", BuildingRule::Text},
                                               {"バス停名", BuildingRule::Text},
                                               {"バス停手段", BuildingRule::Text},
                                               {"バス停時間", BuildingRule::Minutes},
                                               {"沿線番号2", BuildingRule::Line},
                                               {"沿線2", BuildingRule::Text},
                                               {"駅番号2", BuildingRule::Line},
                                               {"駅名2", BuildingRule::Text},
                                               {"バス2", BuildingRule::Minutes},
                                               {"徒歩2", BuildingRule::Minutes},
                                               {"沿線番号3", BuildingRule::Line},
                                               {"沿線3", BuildingRule::Text},
                                               {"駅番号3", BuildingRule::Line},
                                               {"駅名3", BuildingRule::Text},
                                               {"バス3", BuildingRule::Minutes},
                                               {"徒歩3", BuildingRule::Minutes},
                                               {"西暦築年月", BuildingRule::Text},
                                               {"Webコメント", BuildingRule::Raw},
                                               {"沿線表示番号", BuildingRule::Number},
                                               {"駅表示番号", BuildingRule::Number},
                                               {"沿線表示番号2", BuildingRule::Number},
                                               {"駅表示番号2", BuildingRule::Number},
                                               {"沿線表示番号3", BuildingRule::Number},
                                               {"駅表示番号3", BuildingRule::Number},
                                               {"総戸数", BuildingRule::Number},
                                               {"契約期間", BuildingRule::Text},
                                               {"更新", BuildingRule::Text},
                                               {"更新料", BuildingRule::Text},
                                               {"距離", BuildingRule::Number},
                                               {"距離2", BuildingRule::Number},
                                               {"距離3", BuildingRule::Number},
                                               {"小学校区", BuildingRule::Text},
                                               {"中学校区", BuildingRule::Raw},
                                               {"最寄施設距離", BuildingRule::Number},
                                               {"小学校距離", BuildingRule::Number},
                                               {"中学校距離", BuildingRule::Number},
                                               {"保証会社利用", BuildingRule::Number},
                                               {"保証会社名", BuildingRule::Text},
                                               {"保証会社利用料", BuildingRule::Text},
                                               {"棟情報更新", BuildingRule::One},
                                               {"登録日", BuildingRule::Raw},
                                               {"更新日時", BuildingRule::UpdateTime},
                                               {"写真1", BuildingRule::Raw},
                                               {"写真2", BuildingRule::Raw},
                                               {"写真3", BuildingRule::Raw},
                                               {"写真4", BuildingRule::Raw},
                                               {"写真5", BuildingRule::Raw},
                                               {"備考", BuildingRule::Raw},
                                               {"階建", BuildingRule::Number},
                                               {"区分", BuildingRule::Text}};

// The text of a value for comparisons, Null told apart from the empty text.
QString shown(const QVariant& value) {
    // The marker has to be spelled exactly as in expectedOf, which returns the same text where a
    // rule gives Null.
    return vb::IsNull(value) ? QStringLiteral("<Null>") : vb::Text(value);
}

// Needed for the Number rule, whose expected value depends on whether the old column held text.
bool isTextType(int type) {
    return type == jet::dbText || type == jet::dbMemo;
}

// A value of the old column's type: texts with blanks around them, numbers negative.
QVariant sampleOf(const jet::Field& field) {
    switch (field.Type()) {
        case jet::dbText:
        case jet::dbMemo:
            // The blanks tell the rules apart: Text must keep " 7x " whole, while Transaction must
            // give "7x".
            return QStringLiteral(" 7x ");
        case jet::dbDate:
            return QDateTime(QDate(2019, 5, 6), QTime(7, 8, 9));
        case jet::dbBoolean:
            return true;
        default:
            // A negative number separates the numeric rules in one go: -5 stays "-5" under Number,
            // becomes "-1" under Line and Null under Minutes.
            return -5;
    }
}

// What a rule makes of an old value; raw values are compared as the engine stores them.
QString expectedOf(BuildingRule rule, const QVariant& old, bool textColumn) {
    // A Null old value is decided first in each branch, because most rules replace it with a fixed
    // text instead of passing it on.
    const bool null = vb::IsNull(old);
    switch (rule) {
        case BuildingRule::Raw:
        case BuildingRule::UpdateTime:  // the transaction type of these rows is never rewritten
            return shown(old);
        case BuildingRule::Text:
            // A Null is expected as the empty text here. Under Raw it would show as "<Null>", so
            // the two rules differ for building 1 even where they agree for building 2.
            return null ? QString() : vb::Text(old);
        case BuildingRule::Number:
            // The condition groups as (null || textColumn). The sample " 7x " of a text column is
            // thus expected as "0", and the sample -5 of a numeric column as "-5".
            return null || textColumn ? QStringLiteral("0") : vb::Text(old);
        case BuildingRule::Line:
            // The size of the old value plays no part in this answer, which fits the negative
            // sample -5. A positive or zero sample would need an expectation of its own.
            return null ? QStringLiteral("0") : QStringLiteral("-1");
        case BuildingRule::Minutes:
            // As with Line, this relies on the sample being negative: -5 gives Null, a missing
            // value gives 0.
            return null ? QStringLiteral("0") : QStringLiteral("<Null>");
        case BuildingRule::One:
            return QStringLiteral("1");
        case BuildingRule::Transaction:
            return null ? QString() : vb::Trim(vb::Text(old));
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that path
    // too.
    return {};
}

// Drives the whole column table: one building with every column Null, one with every column set.
TEST_F(BuildingsTest, EveryColumnFollowsItsRule) {
    // The columns come from the old table's own definition, so each one gets a sample that fits
    // its type without a second list of names to maintain.
    const QList<jet::Field> fields = oldDb_.TableDefs("棟マスタ").Fields();
    QVariantMap full;
    for (const jet::Field& field : fields) full[field.Name()] = sampleOf(field);
    // The sample for this column would be -5. The number 2 replaces it, because the row is later
    // looked up by it.
    full["棟番号"] = 2;
    addRow(oldDb_, "棟マスタ", full);
    addRow(oldDb_, "棟マスタ", {{"棟番号", 1}});

    // Stops the test on failure, as the cell comparisons below would otherwise report one error
    // after another for the same cause.
    ASSERT_EQ(core_.Do棟マスタ(), ProcedureResult::True) << log_.result().toStdString();

    // Fixes the length of the table, so a line lost or added by accident is noticed even if the
    // remaining lines pass.
    EXPECT_EQ(std::size(kBuildingColumns), 74u);
    for (const BuildingColumnCase& c : kBuildingColumns) {
        const QString name = QString::fromUtf8(c.column);
        const QString source = name == "棟コード" ? QStringLiteral("棟番号") : name;
        // The type is taken from the old column, because it decided which sample was written.
        const jet::Field field = oldDb_.TableDefs("棟マスタ").Fields(source);
        for (int building : {1, 2}) {
            // Building 1 stands for the row of Nulls and building 2 for the filled one. For 沿線番号
            // the old value is Null and then -5, so the expected texts are "0" and "-1".
            QVariant old = building == 1 ? vb::Null() : full.value(source);
            // The number is the one column set in both rows, so the Null assumed for building 1
            // does not hold for it. 棟コード shares this, since its source is the same column.
            if (source == "棟番号") old = building;
            EXPECT_EQ(shown(column(building, name)), expectedOf(c.rule, old, isTextType(field.Type())))
                << c.column << " of building " << building;
        }
    }
}

// Having nothing to convert counts as success, and the count line is logged all the same.
TEST_F(BuildingsTest, AnEmptyTableGivesACountOfZero) {
    EXPECT_EQ(core_.Do棟マスタ(), ProcedureResult::True);
    EXPECT_TRUE(log_.log().contains("棟マスタ - count:0"));
}

TEST_F(BuildingsTest, AFailureGivesEmpty) {
    // Taking away the target table forces an error inside the procedure. The caller must see it as
    // the result Empty, with a warning in the log that names the procedure, and not as an
    // exception.
    newDb_.Execute("DROP TABLE 棟マスタ");
    EXPECT_EQ(core_.Do棟マスタ(), ProcedureResult::Empty);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do棟マスタ]"));
}

// Building 2 has a link and also an entry in the deletion history, so its link must not reach the
// new table. The link of building 1 has no display order, which has to become 0.
TEST_F(BuildingsTest, LinksOfDeletedBuildingsAreLeftOut) {
    addRow(oldDb_, "棟物件", {{"棟番号", 1}, {"物件番号", 10}, {"表示順位", vb::Null()}});
    addRow(oldDb_, "棟物件", {{"棟番号", 2}, {"物件番号", 20}, {"表示順位", 1}});
    addRow(oldDb_, "棟削除履歴", {{"棟番号", 2}});

    EXPECT_EQ(core_.Do棟物件(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "棟物件"), 1);
    EXPECT_EQ(valueOf(newDb_, "SELECT 表示順位 FROM 棟物件 WHERE 棟番号=1").toInt(), 0);
    // The total in the progress text counts the link left out, the finished part does not: 2 read,
    // 1 written. The log line gives the number written.
    EXPECT_EQ(details_->shown(), "[2 件中 1 件まで処理完了]");
    EXPECT_TRUE(log_.log().contains("棟物件 - count:1"));
}

}  // namespace
