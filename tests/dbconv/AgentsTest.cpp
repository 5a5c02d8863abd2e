/*
 * Converts the agent table 業者マスタ from the old database to the new one through Do業者 and checks what
 * arrives. A test fills oldDb_ first, runs the procedure, then reads newDb_, the log and the
 * recorded captions. The column rules, Null values, row order and an empty source come first, then
 * the two ways a row can be refused. The last suite repeats a refusal with the row lane switched
 * on, where the error is met one step after the row that caused it.
 */
#include "platform/jet/RowLane.h"
#include "tests/dbconv/CoreFixture.h"
#include "tests/platform/jet/RowLaneOn.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"

#include <QDateTime>

#include <ostream>

namespace {

class AgentsTest : public CoreFixture {
protected:
    // Reads one column of one agent from the new table. The column name goes into the statement as
    // it stands, and it is filled in before the number, so it must not contain a %2 itself.
    QVariant agentValue(const QString& column, int agent) {
        return valueOf(newDb_,
                       QStringLiteral("SELECT %1 FROM 業者マスタ WHERE 業者No=%2").arg(column).arg(agent));
    }
};

// Name and e-mail address lose their line breaks; every other text keeps them and loses only the
// blanks at both ends.
TEST_F(AgentsTest, TextColumnsAreCleanedByTheirRule) {
    // The same text goes into the name and into two memo columns, so the difference in the results
    // comes from the column's rule and not from the data.
    const QString multiLine = QStringLiteral(" 東西不動産\r\n本店 ");
    addRow(oldDb_, "業者マスタ",
           {{"業者No", 1},
            {"業者名", multiLine},
            {"業者Email", " a@b\r\n.jp "},
            {"業者メモ", multiLine},
            {"備考", multiLine},
            {"メール送信日", " 2020/01/02 "},
            {"契約", " 有 "},
            {"業者種別", 2},
            {"編集日", vb::ZoneFree(QDate(2020, 5, 6), QTime(7, 8))}});

    EXPECT_EQ(core_.Do業者(), ProcedureResult::True);

    EXPECT_EQ(agentValue("業者名", 1).toString(), "東西不動産本店");
    EXPECT_EQ(agentValue("業者Email", 1).toString(), "a@b.jp");
    EXPECT_EQ(agentValue("業者メモ", 1).toString(), "東西不動産\r\n本店");
    EXPECT_EQ(agentValue("備考", 1).toString(), "東西不動産\r\n本店");
    EXPECT_EQ(agentValue("メール送信日", 1).toString(), "2020/01/02");
    EXPECT_EQ(agentValue("契約", 1).toString(), "有");
    EXPECT_EQ(agentValue("業者種別", 1).toInt(), 2);
    EXPECT_EQ(agentValue("編集日", 1).toDateTime(), vb::ZoneFree(QDate(2020, 5, 6), QTime(7, 8)));
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.Do業者]"));
    EXPECT_TRUE(log_.log().contains("業者マスタ - count:1"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 業者データ");
    EXPECT_EQ(details_->captions.last(), "[1 件中 1 件まで処理完了]");
}

// Text columns and other columns treat Null differently: a text becomes empty, while a number or a
// date stays Null.
TEST_F(AgentsTest, NullTextsBecomeEmptyAndNullValuesStayNull) {
    addRow(oldDb_, "業者マスタ",
           {{"業者No", 4}, {"業者名", vb::Null()}, {"業者名フリガナ", vb::Null()}, {"備考", vb::Null()}});
    // An agent without a number is carried over as well, and its number stays Null.
    addRow(oldDb_, "業者マスタ", {{"業者No", vb::Null()}});

    EXPECT_EQ(core_.Do業者(), ProcedureResult::True);

    EXPECT_EQ(agentValue("業者名", 4).toString(), "");
    // The comparison above looks at the text alone; this one makes sure that the stored value is
    // an empty text and not Null.
    EXPECT_FALSE(vb::IsNull(agentValue("業者名", 4)));
    EXPECT_EQ(agentValue("業者名フリガナ", 4).toString(), "");
    EXPECT_EQ(agentValue("備考", 4).toString(), "");
    EXPECT_TRUE(vb::IsNull(agentValue("業者種別", 4)));
    EXPECT_TRUE(vb::IsNull(agentValue("編集日", 4)));
    EXPECT_EQ(count(newDb_, "業者マスタ", "業者No IS NULL"), 1);
}

TEST_F(AgentsTest, RowsArriveInAgentNumberOrder) {
    // Added out of order, so a copy that simply followed the order of entry would give 30, 10, 20
    // and fail.
    for (int agent : {30, 10, 20}) addRow(oldDb_, "業者マスタ", {{"業者No", agent}});
    EXPECT_EQ(core_.Do業者(), ProcedureResult::True);
    EXPECT_EQ(writeOrder(newDb_, "業者マスタ", "業者No"), QStringList({"10", "20", "30"}));
}

TEST_F(AgentsTest, EmptyOldTableEmptiesTheNewOne) {
    // Agent 9 exists in the new table alone. It has to go although there is no old row to take its
    // place.
    addRow(newDb_, "業者マスタ", {{"業者No", 9}});
    EXPECT_EQ(core_.Do業者(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "業者マスタ"), 0);
    EXPECT_TRUE(log_.log().contains("業者マスタ - count:0"));
}

// A value the new column refuses stops the table; the rows written before it stay.
TEST_F(AgentsTest, RefusedValueFailsAndKeepsEarlierRows) {
    addRow(oldDb_, "業者マスタ", {{"業者No", 1}});
    // Ten digits, too long for the five-character 業者Tel of the table created below. Agent 1 has no
    // phone number, so that row is accepted.
    addRow(oldDb_, "業者マスタ", {{"業者No", 2}, {"業者Tel", "0312345678"}});
    newDb_.Execute("DROP TABLE 業者マスタ");
    newDb_.Execute(
        "CREATE TABLE 業者マスタ (業者No LONG, 業者名 TEXT(100), 業者名フリガナ TEXT(100), 業者Tel TEXT(5), "
        "業者Fax TEXT(30), 業者Email TEXT(255), URL TEXT(255), 業者種別 SHORT, ランク TEXT(50), 業者メモ "
        "MEMO, "
        "業者郵便番号 TEXT(10), 住所 TEXT(255), メール送信日 TEXT(20), FAX送信日 TEXT(20), 携帯電話 "
        "TEXT(30), "
        "自宅郵便番号 TEXT(10), 自宅住所 TEXT(255), 自宅Tel TEXT(30), 自宅携帯電話 TEXT(30), 自宅Fax "
        "TEXT(30), "
        "自宅Email TEXT(255), 家族構成 TEXT(255), 備考 MEMO, 編集日 DATETIME, 契約 TEXT(50))");
    EXPECT_EQ(core_.Do業者(), ProcedureResult::False);
    EXPECT_EQ(count(newDb_, "業者マスタ"), 1);
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do業者]"));
    // The count is logged after the last row, so a table that stopped early has no such record.
    EXPECT_FALSE(log_.log().contains("業者マスタ - count:"));
}

// A row the new table refuses by its key is written on the row lane and refused there: the procedure
// meets it at its next step (the next row; after the last row, the log record of the count), fails
// naming that row's key, and writes nothing after it; the result text and the log tell it once, after
// what came before it.
struct RefusedRowCase {
    const char* name;
    QStringList names;  // of the old rows, 業者No 1, 2, ...
};

// GoogleTest finds this function through the namespace of its argument and prints the case by name
// in its messages, instead of dumping its bytes.
void PrintTo(const RefusedRowCase& c, std::ostream* os) {
    *os << c.name;
}

class AgentsRefusedOnTheLane : public AgentsTest, public ::testing::WithParamInterface<RefusedRowCase> {
protected:
    // As a member it is built after the fixture's base and destroyed before it, so it is in place
    // for the whole test body.
    const RowLaneOn lane;
};

TEST_P(AgentsRefusedOnTheLane, FailsTheTableNamingTheRowsKeyAndLogsInOrder) {
    // Stops the test at once, since without the lane the checks below would say nothing about it.
    ASSERT_TRUE(jet::RowLane::enabled());
    // The agent numbers all differ, so the repeated name is what makes the new table refuse a row.
    newDb_.Execute("CREATE UNIQUE INDEX 業者名一意 ON 業者マスタ (業者名)");
    int agent = 0;
    for (const QString& name : GetParam().names)
        addRow(oldDb_, "業者マスタ", {{"業者No", ++agent}, {"業者名", name}});
    EXPECT_EQ(core_.Do業者(), ProcedureResult::False);
    // Agent 1 alone arrives. In the three-row case 乙 would be acceptable, but nothing is written
    // after the refusal.
    EXPECT_EQ(count(newDb_, "業者マスタ"), 1);
    // Takes out the line breaks that are followed by two blanks, so that a message broken over
    // lines can be searched as one text.
    const QString result = QString(log_.result()).remove("\r\n  ");
    // 3022 is Jet's error for a duplicate value in a unique index. It must appear once, although
    // the refusal is met at a later step than the write.
    EXPECT_EQ(result.count("【Err.Number】3022"), 1) << result.toStdString();
    EXPECT_TRUE(result.contains("（テーブル '業者マスタ'、キー 業者No = 2）")) << result.toStdString();
    const QString log = QString(log_.log()).remove("\r\n  ");
    const qsizetype began = log.indexOf("Do業者");
    const qsizetype warned = log.indexOf("【WARN】[cZelkDbConvertCore.Do業者]\r\n【Err.Number】3022");
    // indexOf gives -1 for a text that is missing, so this check has to hold before the comparison
    // of the two positions means anything.
    EXPECT_GE(began, 0) << log.toStdString();
    EXPECT_GT(warned, began) << log.toStdString();
    EXPECT_EQ(log.count("【Err.Number】3022"), 1) << log.toStdString();
    EXPECT_FALSE(log.contains("業者マスタ - count:")) << log.toStdString();
}

// In both cases agent 2 repeats the name of agent 1. With 乙 behind it the error is met at agent 3;
// without a further row it is met when the count is logged.
const RefusedRowCase kRefusedRows[] = {
    {"MetByTheNextRow", {"甲", "甲", "乙"}},
    {"MetByTheLogRecordAfterTheLastRow", {"甲", "甲"}},
};

// The names become part of the test names, so they may hold letters, digits and underscores but no
// blanks.
INSTANTIATE_TEST_SUITE_P(Rows, AgentsRefusedOnTheLane, ::testing::ValuesIn(kRefusedRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
