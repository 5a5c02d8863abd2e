/*
 * Checks how cDbUtilities copies a table between two databases: text trimming, Nulls filled from
 * the source's defaults, kept or renewed ids, the counter afterwards, progress display and log
 * records. The fixture keeps a source and a target open, addSource fills the one, copy() calls
 * CopyTableRecords, and targetRows reads the result back. Progress runs through a cProcessProgress
 * bound to fake panels that remember what they were shown. Looking at the next id with
 * nextTargetId uses that id up, so the order of calls matters in tests that go on afterwards.
 * Counting, lookup and table clearing are tested on the same two databases.
 */
#include "db/cDbUtilities.h"

#include "tests/db/PrintQString.h"

#include "platform/jet/DbEngine.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/cProcessProgress.h"
#include "tests/db/DdlDatabase.h"
#include "tests/platform/vb/ExpectError.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgressFakes.h"
#include "tests/support/ShownDate.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace {

// The defaults of 物件 here are the ones a copied Null must take: 5 for 数 and 0 for 額. The target
// declares 9 and 1, so either of those in a result means the wrong table's default was used. 予備
// has no default in either table.
const QString kSourceDdl = QStringLiteral(
    "CREATE TABLE 物件 (ID COUNTER PRIMARY KEY, 名前 TEXT(50), メモ MEMO, 登録日 DATETIME, 数 LONG DEFAULT "
    "5, "
    "額 DOUBLE DEFAULT 0, 公開 YESNO DEFAULT True, 予備 LONG);"
    "CREATE TABLE 広い (ID COUNTER PRIMARY KEY, 名前 TEXT(50), メモ MEMO, 登録日 DATETIME, 数 LONG, 額 "
    "DOUBLE, "
    "公開 YESNO, 予備 LONG);"
    "CREATE TABLE 別名 (ID COUNTER PRIMARY KEY, 名前 TEXT(50), メモ MEMO, 登録日 DATETIME, 数 LONG, 額 "
    "DOUBLE, "
    "公開 YESNO, 予備 LONG);");
// The same columns in another order; its own defaults differ from the old ones. 広い has one column
// more than the old table, 別名 one column of another name.
const QString kTargetDdl = QStringLiteral(
    "CREATE TABLE 物件 (登録日 DATETIME, 名前 TEXT(50), ID COUNTER PRIMARY KEY, 数 LONG DEFAULT 9, メモ "
    "MEMO, "
    "額 DOUBLE DEFAULT 1, 予備 LONG, 公開 YESNO DEFAULT False);"
    "CREATE TABLE 広い (ID COUNTER PRIMARY KEY, 名前 TEXT(50), メモ MEMO, 登録日 DATETIME, 数 LONG, 額 "
    "DOUBLE, "
    "公開 YESNO, 予備 LONG, 追加 LONG);"
    "CREATE TABLE 別名 (ID COUNTER PRIMARY KEY, 名前 TEXT(50), メモ MEMO, 登録日 DATETIME, 数 LONG, 額 "
    "DOUBLE, "
    "公開 YESNO, 別 LONG);");
// Serves for both databases. Since the column order of 物件 differs between them, a copy by position
// instead of by name would put values into the wrong columns.
const QString kSelect = QStringLiteral("SELECT * FROM 物件");

// Unlike a test on closed files, this fixture holds both databases open from SetUp to TearDown,
// and the tests read the target through the same handle that the copy wrote to.
class TableCopy : public ::testing::Test {
protected:
    void SetUp() override {
        source = createDdlDatabase(dir.windows() + QStringLiteral("old.mdb"), kSourceDdl);
        target = createDdlDatabase(dir.windows() + QStringLiteral("new.mdb"), kTargetDdl);
        progress.bindSecondaryProgress(flood);
        progress.bindSecondaryDescription(description);
        progress.setDisplayInterval(0);  // every row reaches the panels, to check each one
        // tools is given a pointer to progress, so progress must live longer; it is declared
        // before tools and is therefore destroyed after it.
        tools.setProcessProgress(&progress);
    }
    void TearDown() override {
        source.Close();
        target.Close();
    }

    // An omitted argument is written as Null and not skipped, so the source's own defaults do not
    // fill the column before the copy is tested. 予備 is left unset and stays Null.
    void addSource(const QVariant& id, const QVariant& name, const QVariant& memo = vb::Null(),
                   const QVariant& date = vb::Null(), const QVariant& number = vb::Null(),
                   const QVariant& amount = vb::Null(), const QVariant& shown = vb::Null()) {
        jet::Recordset rs = source.OpenRecordset(kSelect);
        rs.AddNew();
        // An Empty id leaves the number to the counter; any other value is stored as the id, which
        // lets a test make gaps such as 1, 2, 7.
        if (!vb::IsEmpty(id)) rs.setValue(QStringLiteral("ID"), id);
        rs.setValue(QStringLiteral("名前"), name);
        rs.setValue(QStringLiteral("メモ"), memo);
        rs.setValue(QStringLiteral("登録日"), date);
        rs.setValue(QStringLiteral("数"), number);
        rs.setValue(QStringLiteral("額"), amount);
        rs.setValue(QStringLiteral("公開"), shown);
        rs.Update();
        rs.Close();
    }
    // The autonumber the next new row of the target table gets.
    qint64 nextTargetId(const QString& table = QStringLiteral("物件")) {
        jet::Recordset rs = target.OpenRecordset(QStringLiteral("SELECT * FROM ") + table);
        rs.AddNew();
        const qint64 id = rs.value(QStringLiteral("ID")).toLongLong();
        // Dropping the row does not give its number back, so two calls in a row on a fresh table
        // answer 1 and then 2.
        rs.CancelUpdate();
        rs.Close();
        return id;
    }
    // Sorted by ID so that a test can compare rows by index. The values in a row follow the order
    // of the column list passed in, not the order in the table.
    std::vector<QVariantList> targetRows(const QString& columns) {
        std::vector<QVariantList> rows;
        jet::Recordset rs = target.OpenRecordset(QStringLiteral("SELECT ") + columns +
                                                 QStringLiteral(" FROM 物件 ORDER BY ID"));
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantList row;
            for (const jet::Field& f : rs.Fields()) row.append(f.Value());
            rows.push_back(row);
        }
        return rows;
    }
    // An empty autoField lets the utility look up the counter column itself, a name states it, and
    // kNoReset leaves the counter alone. The final true keeps the source's ids. The source is
    // sorted by ID, so the order of rows, progress and hook calls is known.
    bool copy(const QString& autoField, const QString& targetSql = kSelect) {
        return tools.CopyTableRecords(source, kSelect + QStringLiteral(" ORDER BY ID"), target, targetSql,
                                      QStringLiteral("物件"), autoField, true);
    }

    TempDir dir;
    // Uses dir in its initializer, so it has to stay declared below it.
    LogCapture capture{dir.windows()};
    jet::Database source;
    jet::Database target;
    std::shared_ptr<FakeFloodPanel> flood = std::make_shared<FakeFloodPanel>();
    std::shared_ptr<FakeCaptionPanel> description = std::make_shared<FakeCaptionPanel>();
    // The callback given here does nothing; a test that needs to look in at each pass of the event
    // loop builds its own progress object.
    cProcessProgress progress{[] {}};
    cDbUtilities tools;
};

}  // namespace

TEST_F(TableCopy, ValuesFollowTheCopyRules) {
    const QDateTime when(QDate(2020, 2, 29), QTime(13, 0));
    addSource(1, vb::Null(), QStringLiteral("  memo  "), when, 3, 1.5, true);
    addSource(2, QStringLiteral("  abc  "), vb::Null(), vb::Null(), vb::Null(), vb::Null(), vb::Null());
    // These are the spaces that are not trimmed: the full-width ones around the name and the tab
    // before the memo stay, while the plain space after the memo goes.
    addSource(7, QStringLiteral("　abc　"), QStringLiteral("\tx "), vb::Null(), vb::Null(), 2.0, false);
    ASSERT_TRUE(copy(QString()));

    const auto rows = targetRows(QStringLiteral("ID, 名前, メモ, 登録日, 数, 額, 公開, 予備"));
    ASSERT_EQ(rows.size(), 3u);
    // For the row with id 2, "  abc  " becomes "abc", the Null memo becomes the empty text, the
    // Null 数 becomes 5 and the Null 額 becomes 0. Its date stays Null because 登録日 has no default.
    // 公開 is already No in the source, so its default True does not come into play.
    struct Expected {
        qint64 id;
        const char* name;
        const char* memo;
        bool dateNull;
        qint64 number;
        double amount;
        bool shown;
    } expected[] = {
        {1, "", "memo", false, 3, 1.5, true},
        {2, "abc", "", true, 5, 0, false},  // a Yes/No column is never Null
        {7, "　abc　", "\tx", true, 5, 2.0, false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const QVariantList& row = rows[i];
        const Expected& e = expected[i];
        EXPECT_EQ(row[0].toLongLong(), e.id);
        EXPECT_EQ(row[1].toString(), QString::fromUtf8(e.name)) << i;
        EXPECT_EQ(row[2].toString(), QString::fromUtf8(e.memo)) << i;
        EXPECT_EQ(vb::IsNull(row[3]), e.dateNull) << i;
        EXPECT_EQ(row[4].toLongLong(), e.number) << i;
        EXPECT_DOUBLE_EQ(row[5].toDouble(), e.amount) << i;
        EXPECT_EQ(row[6].toInt() != 0, e.shown) << i;
        EXPECT_TRUE(vb::IsNull(row[7])) << i << " a column without a default keeps its Null";
    }
    // Checks the one date that was set; the loop above just tells Null dates from others.
    EXPECT_EQ(shownDate(rows[0][3].toDateTime()), shownDate(when));
    // Counters 1, 2, 7: the next one is 8.
    EXPECT_EQ(nextTargetId(), 8);
}

// Texts, dates, numbers and Yes/No values at their edges arrive as the copy rules make of the old
// values: a text trimmed of U+0020 only (Null as the empty text), a date as it was, a Null number as
// the old column's default.
TEST_F(TableCopy, AwkwardValuesArriveAsTheirRulesMakeThem) {
    // Far longer than the 50 characters a name can hold, with a trailing space that must still be
    // trimmed from a text of that length.
    const QString longMemo = QString(3000, QStringLiteral("長").front()) + QStringLiteral(" ");
    const QDateTime earliest(QDate(100, 1, 1), QTime(0, 0));
    // Day zero of VB dates, whose numeric value is 0; it must arrive as a date and not be taken
    // for an absent one.
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime latest(QDate(9999, 12, 31), QTime(23, 59, 59));
    // The values of a row follow the parameters of addSource after the id: name, memo, date,
    // number, amount, shown. The lowest 32-bit number is written as -2147483647 - 1 because
    // 2147483648 by itself does not fit an int.
    const QVariantList rows[] = {
        {vb::Null(), vb::Null(), vb::Null(), vb::Null(), vb::Null(), vb::Null()},
        {QString(), QString(), earliest, 0, 0.0, false},
        {QStringLiteral(" "), QStringLiteral("   "), zero, -2147483647 - 1, -1e308, true},
        {QStringLiteral("　全角　"), QStringLiteral(" 　 "), latest, 2147483647, 1e308, vb::Null()},
        {QStringLiteral(" ｱｲｳ ＡＢＣ "), QStringLiteral("a\r\nb "), vb::Null(), -1, 0.1, true},
        {QStringLiteral("①㈱髙﨑～∥－￢"), longMemo, earliest, 1, -0.0, false},
        {QStringLiteral(" 𠮷野家 "), QStringLiteral("\t x \t"), vb::Null(), vb::Null(), 123456789.123,
         vb::Null()},
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const QVariantList& r = rows[i];
        addSource(i + 1, r[0], r[1], r[2], r[3], r[4], r[5]);
    }
    ASSERT_TRUE(copy(QString()));

    const QString columns = QStringLiteral("名前, メモ, 登録日, 数, 額, 公開");
    // The expectation is worked out from what the source gives back, not from the values put in,
    // so a change the engine makes on storing is not blamed on the copy.
    std::vector<QVariantList> old;
    jet::Recordset rs =
        source.OpenRecordset(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM 物件 ORDER BY ID"));
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList row;
        for (const jet::Field& f : rs.Fields()) row.append(f.Value());
        old.push_back(row);
    }
    rs.Close();
    // Given in the order of the column list and equal to the source's defaults. The first three
    // are placeholders, since texts and dates take another branch below.
    const QVariant defaults[] = {QString(), QString(), vb::Null(), 5, 0, true};
    const auto copied = targetRows(columns);
    ASSERT_EQ(copied.size(), std::size(rows));
    for (std::size_t i = 0; i < copied.size(); ++i) {
        for (int c = 0; c < 6; ++c) {
            // Columns 0 and 1 are texts: Null turns into the empty text and plain spaces are
            // trimmed. Column 2 is the date and passes unchanged. Columns 3 to 5 go through
            // NullToDefault, so the Null 数 in the last row is expected as 5.
            const QVariant expected = c < 2    ? QVariant(vb::Trim(vb::Text(old[i][c])))
                                      : c == 2 ? old[i][c]
                                               : cDbUtilities::NullToDefault(old[i][c], defaults[c]);
            const QVariant& got = copied[i][c];
            const std::string where = "row " + std::to_string(i) + " column " + std::to_string(c);
            EXPECT_EQ(vb::IsNull(got), vb::IsNull(expected)) << where;
            EXPECT_EQ(vb::Text(got), vb::Text(expected)) << where;
            // Comparing by text would not notice a number stored as a string, so the type is
            // checked too: the two text columns must hold strings and the others must not.
            EXPECT_EQ(got.typeId() == QMetaType::QString, c < 2) << where;
        }
    }
}

TEST_F(TableCopy, RecordsTheCopyAndTheReseed) {
    addSource(1, QStringLiteral("a"));
    // The gap between 1 and 4 shows that the new counter follows the largest id and not the number
    // of rows: two rows, largest id 4, counter 5.
    addSource(4, QStringLiteral("b"));
    ASSERT_TRUE(copy(QString()));
    const QString log = capture.log();
    const char* records[] = {
        "【INFO】物件 - count:2",
        "【DEBUG】GetQueryFromTableName - 物件 -> tablename : 物件",
        "【DEBUG】GetAutoNumberField - 物件 -> fld : ID - type : 4 - attrib : 16",
        "【DEBUG】GetSeekMaxValue - 物件 - ID -> maxId : 4",
        "【DEBUG】ResetSeekCounter - 物件 - ID -> count : 5",
        "【DEBUG】AdjustAutoNumberSeekCounter - 物件 -> autofld : ID",
    };
    // Each search begins where the last record was found, which checks the order as well as the
    // presence. A record that is not found leaves the position as it was, so the remaining ones
    // are still looked for.
    qsizetype at = 0;
    for (const char* record : records) {
        const qsizetype found = log.indexOf(QString::fromUtf8(record), at);
        EXPECT_GE(found, 0) << record << "\n" << log.toStdString();
        if (found >= 0) at = found;
    }
    EXPECT_EQ(capture.result(), QString());
}

TEST_F(TableCopy, ProgressAfterEachRow) {
    for (int i = 1; i <= 8; ++i) addSource(vb::Empty(), QString::number(i));
    ASSERT_TRUE(copy(QStringLiteral("ID")));
    // Halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38, 5
    // of 8 is 62.5 and gives 62, 7 of 8 is 87.5 and gives 88.
    const std::vector<double> percents = {12, 25, 38, 50, 62, 75, 88, 100};
    EXPECT_EQ(flood->fills, percents);
    ASSERT_EQ(description->captions.size(), 8);
    EXPECT_EQ(description->captions[2], QStringLiteral("8 件中 3 件まで処理しました。"));
}

// At each pass of the event loop, where the window paints, the bar and the text speak of the same
// row, while the display follows at its own pace (here every row is due).
TEST_F(TableCopy, AtEveryPassTheBarAndTheTextShowTheSameRow) {
    FakeClock clock;
    QStringList unlike;
    cProcessProgress paced{[&] {
        const QString text = description->captions.isEmpty() ? QString() : description->shown();
        // Takes the row number out of the caption: from "8 件中 3 件まで処理しました。" the first cut leaves
        // "3 件まで処理しました。" and the second leaves "3". With no caption yet the result is 0.
        const qint32 done = text.section(QStringLiteral(" 件中 "), 1).section(u' ', 0, 0).toInt();
        // Before the first fill the text must not speak of a row either; after that the bar has to
        // equal the percentage of the row named in the text.
        if (flood->fills.empty() ? done != 0 : flood->shown() != cProcessProgress::Percent(done, 8))
            unlike << QString::number(flood->shown()) + QStringLiteral(" / ") + text;
    }};
    paced.bindSecondaryProgress(flood);
    paced.bindSecondaryDescription(description);
    // Takes the place of the fixture's progress object, whose interval of 0 would switch off the
    // pacing this test is about.
    tools.setProcessProgress(&paced);
    // Moves the fake clock on by one display interval per row, so the display is due again each
    // time without any real waiting.
    tools.setRowHook([&] { clock.advance(vb::Pace::kHumanInterval); });
    for (int i = 1; i <= 8; ++i) addSource(vb::Empty(), QString::number(i));
    ASSERT_TRUE(copy(QStringLiteral("ID")));
    EXPECT_EQ(description->shown(), QStringLiteral("8 件中 8 件まで処理しました。"));
    EXPECT_TRUE(unlike.isEmpty()) << unlike.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(TableCopy, EmptySourceEmptiesTheTargetAndRestartsItsCounter) {
    addSource(5, QStringLiteral("x"));
    ASSERT_TRUE(copy(QString()));
    source.Execute(QStringLiteral("DELETE FROM 物件"));
    // The first copy left a row with id 5 in the target. Copying the emptied source has to remove
    // that row and also take the counter back to 1, although there is no largest id to go by.
    ASSERT_TRUE(copy(QStringLiteral("ID")));
    EXPECT_TRUE(targetRows(QStringLiteral("ID")).empty());
    EXPECT_EQ(nextTargetId(), 1);
    EXPECT_TRUE(capture.log().contains(QStringLiteral("【INFO】物件 - count:0")));
    EXPECT_EQ(description->captions.size(), 1);  // the one row of the first copy only
}

TEST_F(TableCopy, NoResetLeavesTheCounterAlone) {
    jet::Recordset rs = target.OpenRecordset(kSelect);
    // Uses up the numbers 1 to 10 in the target. A reseed after copying the ids 1 and 2 would
    // bring the counter down to 3, which the lower bound of 11 further down would catch.
    for (int i = 0; i < 10; ++i) {
        rs.AddNew();
        rs.setValue(QStringLiteral("名前"), QStringLiteral("t"));
        rs.Update();
    }
    rs.Close();
    addSource(1, QStringLiteral("a"));
    addSource(2, QStringLiteral("b"));
    ASSERT_TRUE(copy(cDbUtilities::kNoReset));
    EXPECT_EQ(targetRows(QStringLiteral("ID")).size(), 2u);
    EXPECT_GE(nextTargetId(), 11);  // neither restarted nor lowered to the largest value
    EXPECT_TRUE(capture.log().contains(QStringLiteral(
        "【DEBUG】AdjustAutoNumberSeekCounter - 物件 -> autofld : NO RESET AUTONUMBER SEEKCOUNTER")));
    EXPECT_FALSE(capture.log().contains(QStringLiteral("ResetSeekCounter")));
}

TEST_F(TableCopy, MismatchedFieldsLeaveTheTargetUntouched) {
    // 広い differs in the number of columns, 8 against 9. 別名 has 8 on both sides but one name
    // differs, and the same error is expected for it.
    for (const char* table : {"広い", "別名"}) {
        const QString name = QString::fromUtf8(table);
        const QString select = QStringLiteral("SELECT * FROM ") + name;
        source.Execute(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (ID, 名前) VALUES (1, 'a')"));
        target.Execute(QStringLiteral("INSERT INTO ") + name +
                       QStringLiteral(" (ID, 名前) VALUES (1, 'keep')"));
        try {
            tools.CopyTableRecords(source, select, target, select, name, QStringLiteral("ID"), true);
            ADD_FAILURE() << table;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), -2147220991L);
            EXPECT_EQ(e.description(), QStringLiteral("対象フィールド数が異なります"));
        }
        // The old row is still there, so the fields are compared before the target is cleared. The
        // condition can simply be added to the table name, as GetRecordCount takes it along into
        // its query.
        EXPECT_EQ(tools.GetRecordCount(target, name + QStringLiteral(" WHERE 名前='keep'")), 1) << table;
    }
}

TEST_F(TableCopy, MissingSourceTableIsTheEnginesError) {
    // The engine's own error number comes through to the caller; the copy neither turns it into a
    // false return nor replaces it with an error of its own.
    expectVbError(3078, [&] {
        tools.CopyTableRecords(source, QStringLiteral("SELECT * FROM 無い"), target, kSelect,
                               QStringLiteral("無い"), QString(), true);
    });
}

TEST_F(TableCopy, CountsExistenceAndNulls) {
    addSource(1, QStringLiteral("a"));
    addSource(2, QStringLiteral("b"));
    addSource(3, QStringLiteral("b"));
    EXPECT_EQ(tools.GetRecordCount(source, QStringLiteral("物件")), 3);
    // Two rows hold a small "b" and are found by a capital "B", so text comparison in a condition
    // ignores case.
    EXPECT_EQ(tools.GetRecordCount(source, QStringLiteral("物件 WHERE 名前='B'")), 2);
    // Three rows but two different names, so counting over the subquery gives 2 where a plain
    // count gives 3.
    EXPECT_EQ(tools.GetSubQueryRecordCount(source, QStringLiteral("物件"), QStringLiteral("DISTINCT 名前")),
              2);
    EXPECT_TRUE(tools.TableExists(target, QStringLiteral("広い")));
    EXPECT_FALSE(tools.TableExists(target, QStringLiteral("無い")));
    for (const jet::TableDef& t : target.TableDefs()) {
        // Tables listed with attributes other than 0 are reported as not existing, so a caller
        // cannot mistake them for ordinary tables.
        if (t.Attributes() != 0) {
            EXPECT_FALSE(tools.TableExists(target, t.Name())) << t.Name().toStdString();
        }
    }
    jet::Recordset rs = source.OpenRecordset(kSelect);
    // Field names are compared without regard to case but as a whole: "id" finds ID, while 名, the
    // beginning of 名前, finds nothing.
    EXPECT_TRUE(tools.FieldExists(rs, QStringLiteral("id")));
    EXPECT_FALSE(tools.FieldExists(rs, QStringLiteral("名")));
    rs.Close();
    // Just Null is replaced. A 0 is a value and stays, and Empty is passed through as Empty, so
    // callers must not count on the default for it.
    EXPECT_EQ(cDbUtilities::NullToDefault(vb::Null(), -1), QVariant(-1));
    EXPECT_EQ(cDbUtilities::NullToDefault(0, -1), QVariant(0));
    EXPECT_TRUE(vb::IsEmpty(cDbUtilities::NullToDefault(vb::Empty(), -1)));
    // 別名 holds no rows in the target at this point; for an empty table the answer is 1 and not 0
    // or Null.
    EXPECT_EQ(tools.GetSeekMaxValue(target, QStringLiteral("別名"), QStringLiteral("ID")), 1);
    EXPECT_EQ(tools.GetAutoNumberField(target, QString()), QString());
}

TEST_F(TableCopy, WithoutKeepingCountersTheTargetNumbersItsRows) {
    addSource(5, QStringLiteral("a"));
    addSource(9, QStringLiteral("b"));
    // With false as the last argument the source's ids 5 and 9 are dropped and the target counts 1
    // and 2. The sort order of the source query decides which row gets which number.
    ASSERT_TRUE(tools.CopyTableRecords(source, kSelect + QStringLiteral(" ORDER BY ID"), target, kSelect,
                                       QStringLiteral("物件"), QStringLiteral("ID"), false));
    const auto rows = targetRows(QStringLiteral("ID, 名前"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toLongLong(), 1);
    EXPECT_EQ(rows[1][0].toLongLong(), 2);
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("b"));
    EXPECT_EQ(nextTargetId(), 3);
}

// A table emptied whole numbers again from 1, so that a run after one that was cut off gives the ids a
// single run gives, also when the numbers went to rows that were rolled back; a condition or the
// explicit no-reset leaves the counter.
TEST_F(TableCopy, ClearingAWholeTableRestartsItsCounter) {
    const auto addTargetRows = [this](int count) {
        jet::Recordset rs = target.OpenRecordset(kSelect);
        for (int i = 0; i < count; ++i) {
            rs.AddNew();
            rs.setValue(QStringLiteral("名前"), QStringLiteral("t"));
            rs.Update();
        }
        rs.Close();
    };
    // Takes the ids 1 to 3. After the clearing, the look at the next id answers 1 and uses it,
    // which is why the next rows begin at 2.
    addTargetRows(3);
    ASSERT_TRUE(tools.ClearTable(target, QStringLiteral("物件"), QString()));
    EXPECT_TRUE(targetRows(QStringLiteral("ID")).empty());
    EXPECT_EQ(nextTargetId(), 1);

    // Looking at the next id takes it, as AddNew does.
    addTargetRows(3);  // 2, 3, 4
    // Removes the row with id 2 and leaves 3 and 4. The condition means that the table is not
    // emptied whole, so the counter goes on at 5.
    ASSERT_TRUE(tools.ClearTable(target, QStringLiteral("[物件] WHERE ID<3"), QString()));
    EXPECT_EQ(targetRows(QStringLiteral("ID")).size(), 2u);
    EXPECT_EQ(nextTargetId(), 5);

    // A plain DELETE empties the table without touching the counter. ClearTable then finds no row
    // to delete and must still restart the numbering, here with the table name in brackets.
    target.Execute(QStringLiteral("DELETE FROM 物件"));
    ASSERT_TRUE(tools.ClearTable(target, QStringLiteral("[物件]"), QString()));
    EXPECT_EQ(nextTargetId(), 1);
    addTargetRows(1);  // 2
    // The rows are deleted but the counter stays: 1 went to the look before, 2 to the added row,
    // so the next is 3.
    ASSERT_TRUE(tools.ClearTable(target, QStringLiteral("物件"), cDbUtilities::kNoReset));
    EXPECT_EQ(nextTargetId(), 3);
}

namespace {

// Not related to VbError or to the standard exceptions, so a handler for those inside the copy
// would not catch it and turn it into an ordinary failure.
struct HookStop {};

// What the row hook raises ends the copy after the row it was called for: the rows before stay, no
// further row is read.
TEST_F(TableCopy, RowHookEndsTheCopyWhereItRaises) {
    for (int i = 1; i <= 6; ++i) addSource(i, QStringLiteral("n%1").arg(i));
    int calls = 0;
    tools.setRowHook([&calls] {
        // Row 3 has been written when the hook is called for it, so three rows remain in the
        // target although six were waiting in the source.
        if (++calls == 3) throw HookStop{};
    });
    EXPECT_THROW(copy(QStringLiteral("ID")), HookStop);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(targetRows(QStringLiteral("ID")).size(), 3u);
}

}  // namespace
