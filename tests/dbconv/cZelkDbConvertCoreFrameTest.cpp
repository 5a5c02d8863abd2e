/*
 * Calls procedures of cZelkDbConvertCore through member-function pointers and checks how they
 * start and fail, not the data they convert. One group runs on cores that have databases but no
 * edition and must raise an error before leaving any trace. Three entries of the same table then
 * run on the fixture's core and must log their label and answer Empty. The parameterised group
 * loses its old table first, and the test looks at what is left in the new table, the result text,
 * the log and the progress bar.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/vb/VbError.h"
#include "tools/mkinstall/SchemaBuilder.h"

namespace {

using Procedure = ProcedureResult (cZelkDbConvertCore::*)();

// The name is more than a trace text: the stub test builds the expected log label from it, so it
// must be spelled as the procedure logs it.
struct NamedProcedure {
    const char* name;
    Procedure procedure;
};

// The order counts: the stub test takes its three entries by index, 5 to 7. Add new procedures at
// the end, or adjust those indexes.
const NamedProcedure kEditionChecked[] = {
    {"Do共通定義", &cZelkDbConvertCore::Do共通定義},
    {"Do種目", &cZelkDbConvertCore::Do種目},
    {"Do沿線", &cZelkDbConvertCore::Do沿線},
    {"DoKind", &cZelkDbConvertCore::DoKind},
    {"Doレインズ上書き", &cZelkDbConvertCore::Doレインズ上書き},
    {"DoPrevWork_棟マスタ", &cZelkDbConvertCore::DoPrevWork_棟マスタ},
    {"PrevWork_棟物件", &cZelkDbConvertCore::PrevWork_棟物件},
    {"PrevWork_物件", &cZelkDbConvertCore::PrevWork_物件},
};

class FrameTest : public CoreFixture {};

TEST(ProgressCountTextTest, WritesTotalAndDone) {
    EXPECT_EQ(cZelkDbConvertCore::ProgressCountText(0, 0), "[0 件中 0 件まで処理完了]");
    EXPECT_EQ(cZelkDbConvertCore::ProgressCountText(120, 7), "[120 件中 7 件まで処理完了]");
}

TEST_F(FrameTest, EditionNotSetRaises17BeforeAnythingIsRecorded) {
    // A row that a delete ahead of the edition check would remove; the count of 1 at the end shows
    // that none ran.
    addRow(newDb_, "削除履歴マスタ", {});
    for (const NamedProcedure& entry : kEditionChecked) {
        SCOPED_TRACE(entry.name);
        cZelkDbConvertCore fresh;
        fresh.setOldDatabase(oldDb_);
        fresh.setNewDatabase(newDb_);
        fresh.setNewMailDatabase(newMailDb_);
        fresh.setProcessProgress(progress_);
        // Caught by hand because the number is compared too. ADD_FAILURE does not leave the test,
        // so the loop still reaches the remaining procedures.
        try {
            (fresh.*entry.procedure)();
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.number(), 17);
        }
    }
    EXPECT_EQ(log_.log(), "");
    EXPECT_EQ(log_.result(), "");
    EXPECT_TRUE(captions_->captions.isEmpty());
    EXPECT_EQ(count(newDb_, "削除履歴マスタ"), 1);
}

TEST_F(FrameTest, StubsWriteTheirLabelAndAnswerEmpty) {
    const NamedProcedure stubs[] = {kEditionChecked[5], kEditionChecked[6], kEditionChecked[7]};
    for (const NamedProcedure& entry : stubs) {
        EXPECT_EQ((core_.*entry.procedure)(), ProcedureResult::Empty) << entry.name;
        EXPECT_TRUE(log_.log().contains(QStringLiteral("【INFO】[cZelkDbConvertCore.%1]").arg(entry.name)));
    }
    EXPECT_TRUE(captions_->captions.isEmpty());
}

struct FailureCase {
    const char* name;
    Procedure procedure;
    const char* table;
    // Procedures differ in how they answer a failure: some with False, others with Empty.
    ProcedureResult failure;
};

class FailureTest : public CoreFixture, public ::testing::WithParamInterface<FailureCase> {};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// A missing old table fails at the count: the new table keeps its rows, the result text gets one
// entry and the log a warning under the procedure's own label.
TEST_P(FailureTest, MissingOldTableIsRecordedAndAnswered) {
    const FailureCase& c = GetParam();
    oldDb_.Execute(QStringLiteral("DROP TABLE [%1]").arg(c.table));
    // The value goes into whatever field comes first, so one line serves tables with different
    // columns.
    addRow(newDb_, c.table, {{newDb_.TableDefs(c.table).Fields().first().Name(), 1}});
    EXPECT_EQ((core_.*c.procedure)(), c.failure);

    EXPECT_EQ(count(newDb_, c.table), 1);
    // One entry: the number, then the description (below its heading in short lines when long).
    const QStringList lines = log_.result().split("\r\n");
    // Every line ends in CRLF, so the split leaves an empty last element. Number, description and
    // that element make the minimum of three.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("【Err.Number】"));
    EXPECT_TRUE(lines[1].startsWith("【Err.Description】"));
    // Stops before the empty last element; with exactly three elements there is nothing to look
    // at.
    for (qsizetype i = 2; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith("  ")) << lines[i].toStdString();
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
    const QString label = QStringLiteral("[cZelkDbConvertCore.%1]").arg(c.name);
    const QString log = log_.log();
    const qsizetype info = log.indexOf("【INFO】" + label);
    const qsizetype warn = log.indexOf("【WARN】" + label + "\r\n【Err.Number】");
    EXPECT_GE(info, 0);
    // Also proves that the warning was found, since a missing one gives -1, which is not greater
    // than an index of 0 or more.
    EXPECT_GT(warn, info);
    EXPECT_EQ(bar_->shown(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Procedures, FailureTest,
    ::testing::Values(
        FailureCase{"Do特選", &cZelkDbConvertCore::Do特選, "特選マスタ", ProcedureResult::False},
        FailureCase{"Do検索条件グループマスタ", &cZelkDbConvertCore::Do検索条件グループマスタ,
                    "検索条件グループマスタ", ProcedureResult::False},
        FailureCase{"DoSearchSet", &cZelkDbConvertCore::DoSearchSet, "SearchSet", ProcedureResult::Empty},
        FailureCase{"DoKind", &cZelkDbConvertCore::DoKind, "Kind", ProcedureResult::Empty},
        FailureCase{"Do沿線", &cZelkDbConvertCore::Do沿線, "沿線マスタ", ProcedureResult::False}));

}  // namespace
