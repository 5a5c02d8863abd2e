/*
 * Checks how mCommon::Main turns the command line, the presence of Autoup.exe and the instance
 * guard into a StartResult, and which switches, updater starts and message boxes come with it.
 * Tests built on AppFixture set up the program folder, the guard's answer and the shell's answer
 * first, then call Main and read what the fake shell and fake box recorded. The remaining tests
 * cover splitting and joining arguments, the exact arguments the updater receives, one real
 * process start through a stub script, and a timed wait driven by a fake clock.
 */
#include "app/mCommon.h"
#include "app/mUtilities.h"
#include "platform/fs/FileSystem.h"
#include "platform/win/SystemShell.h"
#include "tests/app/AppFixture.h"
#include "tests/support/FakeClock.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

using mCommon::StartResult;

// One start: the first fields are the situation set up before Main runs, the rest is what must be
// seen afterwards. The arguments are a single string, split by SplitArguments just as a command
// line would be.
struct StartCase {
    const char* name;
    const char* arguments;
    bool updaterPresent;
    bool firstInstance;  // otherwise this user runs it already
    StartResult result;
    // Expected switch values after Main has returned. They stay false when -help ends the start,
    // even with -debug ahead of it.
    bool debug, option, test;
    int updaterStarts;
    const char* box;  // the one box shown, or nullptr
};

const char* const kSecond = "２重起動は出来ません。";

// The rows also pin the order of the decisions. With the updater present and no restart token,
// -upcmd9471 still ends without a start, so it is handled before the hand-off. A restart token is
// found behind another argument too, as in "x UNIDENTIFIED-UPDATE.", and suppresses the hand-off.
const StartCase kStartCases[] = {
    {"NoArgumentsUpdater", "", true, true, StartResult::UpdaterStarted, false, false, false, 1, nullptr},
    {"NoArgumentsNoUpdater", "", false, true, StartResult::ShowWizard, false, false, false, 0, nullptr},
    {"UpperCaseDebug", "-DEBUG", false, true, StartResult::ShowWizard, true, false, false, 0, nullptr},
    {"DebugAndOption", "-debug -option", false, true, StartResult::ShowWizard, true, true, false, 0, nullptr},
    {"RestartSkipsUpdater", "succeed-update.", true, true, StartResult::ShowWizard, false, false, false, 0,
     nullptr},
    {"OtherRestartToken", "x UNIDENTIFIED-UPDATE.", true, true, StartResult::ShowWizard, false, false, false,
     0, nullptr},
    {"HelpEndsBeforeTest", "-debug -help -test9471 succeed-update.", true, true, StartResult::Ended, false,
     false, false, 0,
     "実行ファイル名 <argument> <argument>\r\n\r\nargument list\r\n -option : "
     "オプション選択を強制的に表示させる\r\n -debug : 出力するログレベルをデバッグレベルにする"},
    {"UpdateCommandBox", "-upcmd9471", true, true, StartResult::Ended, false, false, false, 0,
     "/cm:-c\r\n/ap:\"@harbel-Velmor(Branchnet賃貸版)Ver.7用コンバートプログラム\"\r\n/ex:vmrconv\r\n"
     "/us:harbelvelmor/soft/c7/bn"},
    {"Console", "-test9471 succeed-update.", true, true, StartResult::ShowConsole, false, false, true, 0,
     nullptr},
    {"SecondInstanceRestarted", "succeed-update.", true, false, StartResult::SecondInstance, false, false,
     false, 0, kSecond},
    {"SecondInstanceNoUpdater", "", false, false, StartResult::SecondInstance, false, false, false, 0,
     kSecond},
    // The hand-off comes before the instance test.
    {"SecondInstanceHandsOver", "", true, false, StartResult::UpdaterStarted, false, false, false, 1,
     nullptr},
};

class StartupTest : public AppFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupTest, DecidesAsTheCommandLineAndTheMachineSay) {
    const StartCase& c = GetParam();
    // The updater's presence is just a file of this name in the program folder; it must exist
    // before Main looks for it.
    if (c.updaterPresent) makeProgramFile("Autoup.exe");
    refusal_ = c.firstInstance ? IInstanceGuard::Refusal::None : IInstanceGuard::Refusal::SecondInstance;

    EXPECT_EQ(mCommon::Main(mCommon::SplitArguments(QString::fromUtf8(c.arguments))), c.result);

    EXPECT_EQ(mCommon::DebugSwitch(), c.debug);
    EXPECT_EQ(mCommon::OptionSwitch(), c.option);
    EXPECT_EQ(mCommon::TestSwitch(), c.test);
    EXPECT_EQ(shell_.started.size(), c.updaterStarts);
    if (c.box) {
        // Must be an ASSERT: it leaves the test before boxes[0] is read from an empty list.
        ASSERT_EQ(box_->boxes.size(), 1);
        EXPECT_EQ(box_->boxes[0].prompt, QString::fromUtf8(c.box));
        EXPECT_TRUE(box_->boxes[0].title.isEmpty());  // the program's title
        EXPECT_EQ(ProgramTitle(), "＠harbel-Velmor（Branchnet賃貸版）Ver.7 データコンバータ");
    } else {
        EXPECT_TRUE(box_->boxes.isEmpty()) << box_->boxes.value(0).prompt.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, StartupTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Blanks are not merged: two in a row give an empty argument between them, and a leading one gives
// an empty first argument. An empty line gives no arguments at all, not one empty argument.
TEST(CommandLine, SplitsAtEverySingleBlank) {
    EXPECT_EQ(mCommon::SplitArguments(""), QStringList());
    EXPECT_EQ(mCommon::SplitArguments("a  b"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(mCommon::SplitArguments(" a"), (QStringList{"", "a"}));
}

// The two leading empties vanish, while the one in the middle still gets its separators:
// "-Option", blank, nothing, blank, "-debug" makes two blanks.
TEST(CommandLine, JoinDropsLeadingEmptiesAndKeepsLaterBlanks) {
    EXPECT_EQ(mCommon::JoinArguments({"", "", "-Option", "", "-debug"}), "-Option  -debug");
    EXPECT_EQ(mCommon::JoinArguments({"", ""}), "");
}

// Works without AppFixture, so it installs the context and the box itself. Both are taken out
// again before the first ASSERT, because an early return would leave the global pointer on a
// destroyed local context; the shared pointer keeps the recorded boxes readable.
TEST(CommandLine, UsageAndUpdaterBoxesCarryTheirIcons) {
    AppContext context;
    AppContext::setCurrent(&context);
    auto box = std::make_shared<FakeMessageBox>();
    SetMessageBoxService(box);
    mCommon::Main({"-help"});
    mCommon::Main({"-upcmd9471"});
    SetMessageBoxService(nullptr);
    AppContext::setCurrent(nullptr);
    SetProgramTitle(QString());  // the start gave the program its title
    ASSERT_EQ(box->boxes.size(), 2);
    EXPECT_EQ(box->boxes[0].style, IMessageBox::vbInformation);
    EXPECT_EQ(box->boxes[1].style, IMessageBox::vbOKOnly);
}

class UpdaterTest : public AppFixture {};

// The same hand-over in two forms: the argument list holds bare values, one element each, while
// the command line text puts quotes around the values of /ap and /re. The received arguments
// travel as one /re element with their case kept.
TEST_F(UpdaterTest, HandsTheReceivedArgumentsOverAsTheyCame) {
    makeProgramFile("Autoup.exe");
    ASSERT_EQ(mCommon::Main({"-Option", "-debug"}), StartResult::UpdaterStarted);
    ASSERT_EQ(shell_.started.size(), 1);
    EXPECT_EQ(shell_.started[0].what, programDir_.nativeFile("Autoup.exe"));
    EXPECT_EQ(shell_.started[0].arguments,
              (QStringList{"/cm:-c", "/ap:@harbel-Velmor(Branchnet賃貸版)Ver.7用コンバートプログラム",
                           "/ex:vmrconv", "/us:harbelvelmor/soft/c7/bn", "/re:-Option -debug"}));
    EXPECT_EQ(mCommon::UpdateCommandLine({"-Option", "-debug"}),
              "\"" + programDir_.windows() +
                  "Autoup.exe\" /cm:-c /ap:\"@harbel-Velmor(Branchnet賃貸版)Ver.7用コンバートプログラム\" "
                  "/ex:vmrconv /us:harbelvelmor/soft/c7/bn /re:\"-Option -debug\"");
}

TEST_F(UpdaterTest, NoArgumentsGiveNoRestartPart) {
    makeProgramFile("Autoup.exe");
    mCommon::Main({});
    ASSERT_EQ(shell_.started.size(), 1);
    EXPECT_FALSE(shell_.started[0].arguments.last().startsWith("/re:"));
    EXPECT_FALSE(mCommon::UpdateCommandLine({}).contains("/re:"));
}

// The shell's error number and text become the two lines of the box, and the start then falls back
// to the wizard instead of ending.
TEST_F(UpdaterTest, FailedStartIsReportedAndTheWizardOpens) {
    makeProgramFile("Autoup.exe");
    shell_.startResult = {false, 70, QStringLiteral("書き込みできません。")};
    EXPECT_EQ(mCommon::Main({}), StartResult::ShowWizard);
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, "70\r\n書き込みできません。");
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbOKOnly);
}

// The real start of a stub updater, which records the arguments it was given one per line.
TEST_F(UpdaterTest, StubUpdaterReceivesEachArgumentWhole) {
    const QString record = programDir_.nativeFile("args.txt");
    QFile script(programDir_.nativeFile("Autoup.exe"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Written to a .tmp name and then renamed, so that the polling below, which tests only for
    // existence, can't meet a half-written record.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record.toUtf8() +
                 ".tmp\"\nmv \"" + record.toUtf8() + ".tmp\" \"" + record.toUtf8() + "\"\n");
    // Closing flushes the text and must precede the start, since Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    win::SystemShell system;
    win::IShell::setCurrent(&system);

    // The semicolon and $(x) would be acted on if a shell parsed the arguments; they must arrive
    // unchanged inside the /re element.
    ASSERT_EQ(mCommon::Main({"-option", "a;b", "$(x)"}), StartResult::UpdaterStarted);

    QElapsedTimer waited;
    // The stub runs as its own process, so its record may appear after Main has returned. After
    // ten seconds the loop gives up and the open below fails the test.
    waited.start();
    while (!QFile::exists(record) && waited.elapsed() < 10000) QThread::msleep(20);
    QFile result(record);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"/cm:-c", "/ap:@harbel-Velmor(Branchnet賃貸版)Ver.7用コンバートプログラム",
                           "/ex:vmrconv", "/us:harbelvelmor/soft/c7/bn", "/re:-option a;b $(x)"}));
}

// Time moves only inside the pump callback, so Wait has to keep calling it to finish. Ten pumps of
// 100 ms take 23:59:59.500 to 00:00:00.500, where the seconds since midnight fall from 86399.5 to
// 0.5 and a plain difference would be negative.
TEST(Wait, ReturnsAfterTheSecondAlsoAcrossMidnight) {
    FakeClock clock;
    clock.now_ = QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59, 500));
    int pumps = 0;
    mUtilities::Wait(1.0f, [&] {
        ++pumps;
        clock.advance(100);
    });
    EXPECT_EQ(pumps, 10);
    EXPECT_EQ(clock.now_.time(), QTime(0, 0, 0, 500));
}

}  // namespace
