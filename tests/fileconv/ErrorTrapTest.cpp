#include "tests/fileconv/FileCoreFixture.h"

#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "services/RunShortfalls.h"

#include <new>
#include <stdexcept>

namespace {

// Whatever a library throws while a file is written, the procedure records it and answers False;
// nothing escapes to end the program.
class ErrorTrapTest : public FileCoreFixture {
protected:
    ~ErrorTrapTest() override { fs::setReplaceHook(nullptr); }
};

struct ThrowCase {
    const char* name;
    std::function<void()> raise;
    int number;
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.name;
}

class ThrownErrorTest : public ErrorTrapTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrownErrorTest, BecomesTheProceduresErrorEntry) {
    const ThrowCase& c = GetParam();
    addOldFile(QStringLiteral("agent\\a.txt"));
    fs::setReplaceHook([&](const QString&, const QString&) { c.raise(); });
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::False);
    EXPECT_TRUE(
        log_.result().startsWith(QStringLiteral("【Err.Number】%1\r\n【Err.Description】").arg(c.number)))
        << log_.result().toStdString();
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoAgent]"));
    EXPECT_EQ(bar_->shown(), 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrownErrorTest,
                         ::testing::Values(ThrowCase{"library", [] { throw std::runtime_error("disk gone"); },
                                                     51},
                                           ThrowCase{"memory", [] { throw std::bad_alloc(); }, 7},
                                           ThrowCase{"anything", [] { throw 42; }, 51}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorTrapTest, LibraryErrorKeepsItsText) {
    addOldFile(QStringLiteral("sns\\a.txt"));
    fs::setReplaceHook([](const QString&, const QString&) { throw std::runtime_error("disk gone"); });
    EXPECT_EQ(core_.DoSns(), ProcedureResult::False);
    EXPECT_TRUE(log_.result().contains("disk gone"));
}

// A file listed by the scan and gone by the time of the copy: the user reads of it in the log at info
// level and, named natively, in the result text; it is work the run did not do, so the run cannot end
// as done. The procedure still finishes.
TEST_F(ErrorTrapTest, VanishedSourcesAreShortfallsNamedInTheResult) {
    const QString kept = addOldFile(QStringLiteral("agent\\a.txt"));
    const QString gone = addOldFile(QStringLiteral("agent\\b.txt"));
    const QString alsoGone = addOldFile(QStringLiteral("agent\\c.txt"));
    fs::deleteFile(gone);
    fs::deleteFile(alsoGone);
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);
    EXPECT_TRUE(registered(*processedSource_, kept));
    EXPECT_FALSE(registered(*processedSource_, gone));
    EXPECT_TRUE(log_.log().contains("【INFO】旧　" + gone));
    EXPECT_TRUE(log_.log().contains("【INFO】ファイルが存在しないため処理しませんでした"));
    const QStringList lines = {
        "[cZelkFileConvertCore.DoAgent] 一覧の作成後に見つからなくなったファイル 2 個は処理しませんでした。",
        "  " + fs::displayPath(gone), "  " + fs::displayPath(alsoGone)};
    EXPECT_EQ(Shortfalls().Lines(), lines);
    EXPECT_EQ(log_.result(), lines.join("\r\n") + "\r\n");
}

// A procedure called inside another reports its own; the outer one reports what it met itself (the
// output copy selects the flyer too).
TEST_F(ErrorTrapTest, VanishedFlyerIsReportedByTheFlyerConversion) {
    const QString flyer = addOldFile(QStringLiteral("output\\f.adv"), "[ADV1]\r\nA=1\r\n");
    const QString document = addOldFile(QStringLiteral("output\\d.pdf"));
    fs::deleteFile(flyer);
    fs::deleteFile(document);
    EXPECT_EQ(core_.DoOutput(), ProcedureResult::True);
    EXPECT_EQ(Shortfalls().Lines(),
              (QStringList{"[cZelkFileConvertCore.DoAdvDoc] 一覧の作成後に見つからなくなったファイル 1 "
                           "個は処理しませんでした。",
                           "  " + fs::displayPath(flyer),
                           "[cZelkFileConvertCore.DoOutput] 一覧の作成後に見つからなくなったファイル 2 "
                           "個は処理しませんでした。",
                           "  " + fs::displayPath(flyer), "  " + fs::displayPath(document)}));
}

}  // namespace

// A folder of the new installation that cannot be made is named in the box, and the copy that then
// fails names where it was to write.
TEST_F(ErrorTrapTest, AFolderThatCannotBeMadeIsNamed) {
    addOldFile(QStringLiteral("agent\\sub\\a.txt"));
    addNewFile(QStringLiteral("agent"));  // a file where the folder goes
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::False);
    const QString folder = temp_.nativeFile(QStringLiteral("new/agent"));
    ASSERT_EQ(box_->boxes.size(), 1u);
    EXPECT_TRUE(box_->boxes[0].prompt.contains(folder)) << box_->boxes[0].prompt.toStdString();
    EXPECT_TRUE(log_.result().contains(folder)) << log_.result().toStdString();
}
