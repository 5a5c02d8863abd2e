/*
 * Runs the core's copy procedures on small old installations and checks what they share: which
 * files are selected, where they land, and what the captions, progress bar, log, result text and
 * registers of processed files show afterwards. A test first lays out old and, where needed, new
 * files, then calls a procedure and reads the fixture's recorders. Failures met while copying are
 * recorded and answered with False, whereas a missing edition raises an error to the caller. Two
 * tables cover the plain folders and the excluded files, and later tests cover prepared folders,
 * databases and unusual folder locations.
 */
#include "tests/fileconv/FileCoreFixture.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"

namespace {

using Procedure = ProcedureResult (cZelkFileConvertCore::*)();

// The numbers are written without digit grouping, and the trailing blank separates the count from
// the file detail that follows it in the caption. The smallest 32-bit value is spelled as a
// subtraction because 2147483648 does not fit an int literal.
TEST(FileProgressCountTextTest, WritesTotalDoneAndATrailingBlank) {
    const struct {
        qint32 total;
        qint32 done;
        const char* text;
    } cases[] = {
        {8, 3, "[8 個中 3 個まで処理完了] "},
        {12000, 0, "[12000 個中 0 個まで処理完了] "},
        {10, 9, "[10 個中 9 個まで処理完了] "},
        {2147483647, 1000000000, "[2147483647 個中 1000000000 個まで処理完了] "},
        {-1, -2147483647 - 1, "[-1 個中 -2147483648 個まで処理完了] "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cZelkFileConvertCore::ProgressCountText(c.total, c.done), QString::fromUtf8(c.text))
            << c.text;
}

// The edition is checked before anything visible happens, so log, result text, captions and target
// folder must all be untouched.
TEST_F(FileCoreFixture, EditionNotSetRaises17BeforeTheLabel) {
    addOldFile(QStringLiteral("agent\\a.txt"));
    core_.setConvertEdition(0);
    // The error is caught by hand because its number has to be examined, which EXPECT_THROW alone
    // does not allow.
    try {
        core_.DoAgent();
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), 17);
    }
    EXPECT_EQ(log_.log(), "");
    EXPECT_EQ(log_.result(), "");
    EXPECT_TRUE(captions_->captions.isEmpty());
    EXPECT_FALSE(fs::fileExists(newFolder_ + QStringLiteral("\\agent\\a.txt")));
}

TEST_F(FileCoreFixture, SettersAreStoredOrForwarded) {
    // Edition 2 is already set when the test begins, and both flags start out false.
    EXPECT_EQ(core_.ConvertEdition(), 2);
    EXPECT_FALSE(core_.ForceOverride());
    EXPECT_FALSE(core_.Abort());
    core_.setSystemName(QStringLiteral("＠harbel-Velmor"));
    core_.setForceOverride(true);
    core_.setAbort(true);
    EXPECT_EQ(core_.SystemName(), "＠harbel-Velmor");
    EXPECT_TRUE(core_.ForceOverride());
    EXPECT_TRUE(core_.Abort());
}

// Only a plan folder exists, so DoAgent finds nothing to work on. That counts as success: the
// procedure's label is logged, but no caption and no count appear.
TEST_F(FileCoreFixture, FolderNotScannedAnswersTrueWithOnlyItsLabel) {
    addOldFile(QStringLiteral("plan\\a.txt"));
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkFileConvertCore.DoAgent]"));
    EXPECT_FALSE(log_.log().contains("count:"));
    EXPECT_TRUE(captions_->captions.isEmpty());
}

// Here the log folder exists but other.txt is not one of the files DoLog takes. The caption is
// shown because the folder was found, while the bar stays at 0 and no count is logged.
TEST_F(FileCoreFixture, FolderWithoutSelectedFilesKeepsItsCaptionOpen) {
    addOldFile(QStringLiteral("log\\other.txt"));
    EXPECT_EQ(core_.DoLog(), ProcedureResult::True);
    EXPECT_EQ(captions_->shown(), "コピー中 → Logフォルダ");
    EXPECT_FALSE(log_.log().contains("count:"));
    EXPECT_EQ(bar_->shown(), 0);
}

// The flag is examined before the first file is touched, so not even the target folder is created
// and nothing is registered. The caption has already been set by then. An abort is no error, so
// the result text stays empty.
TEST_F(FileCoreFixture, AbortBeforeAFileStopsAtOnce) {
    addOldFile(QStringLiteral("agent\\a.txt"));
    core_.setAbort(true);
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::False);
    EXPECT_EQ(captions_->shown(), "コピー中 → Agentフォルダ");
    EXPECT_FALSE(fs::folderExists(newFolder_ + QStringLiteral("\\agent")));
    EXPECT_EQ(processedSource_->Count(), 0);
    EXPECT_EQ(log_.result(), "");
    EXPECT_FALSE(log_.log().contains("count:"));
    EXPECT_EQ(bar_->shown(), 0);
}

// The flag is only noticed when there is a file to process. DoPlan has none here, so it answers
// True although an abort was requested.
TEST_F(FileCoreFixture, AbortWithEmptySelectionAnswersTrue) {
    addOldFile(QStringLiteral("agent\\Thumbs.db"));
    core_.setAbort(true);
    EXPECT_EQ(core_.DoPlan(), ProcedureResult::True);
}

// Three of eight files are left alone: the counter still counts them, and the bar follows the halves
// to even rule.
TEST_F(FileCoreFixture, CountsEverySelectedFile) {
    progress_->setDisplayInterval(0);  // the detail of every file is checked
    for (int i = 1; i <= 8; ++i) {
        const QString name = QStringLiteral("agent\\f%1.txt").arg(i);
        addOldFile(name);
        // Files 3, 6 and 8 get a target ten seconds newer than the base time, which makes the
        // procedure leave those three alone.
        if (i % 3 == 0 || i == 8) addNewFile(name, "newer", baseTime().addSecs(10));
    }
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);
    EXPECT_TRUE(log_.log().contains("【INFO】DoAgent - count:8\r\n"));
    EXPECT_TRUE(details_->shown().startsWith("[8 個中 8 個まで処理完了] "));
    // Guards the fixed indexes below, which would otherwise read past the end if fewer details
    // were shown.
    ASSERT_GE(details_->captions.size(), 8);
    EXPECT_TRUE(details_->captions[0].startsWith("[8 個中 1 個まで処理完了] Z:\\"));
    EXPECT_TRUE(details_->captions[2].endsWith("f3.txt を除外しました。"));
    // Each file adds 12.5 percent. Exact halves go to the even neighbour, so 12.5 becomes 12 and
    // 37.5 becomes 38, then 62.5 becomes 62 and 87.5 becomes 88. Rounding halves up would give 13
    // and 63 instead.
    const std::vector<double> expected = {0, 12, 25, 38, 50, 62, 75, 88, 100};
    EXPECT_EQ(bar_->fills, expected);
    // All eight files are registered under one group, including the three that were left alone.
    EXPECT_EQ(processedTarget_->Item(1)->cSubItems().Count(), 8);
}

TEST_F(FileCoreFixture, FailureIsRecordedAndEndsTheBar) {
    addOldFile(QStringLiteral("agent\\sub\\a.txt"));
    // A plain file now occupies the name of the target folder, so the folder for sub\a.txt cannot
    // be created and the procedure runs into error 76, path not found.
    addNewFile(QStringLiteral("agent"), "a file where the folder should be");
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::False);
    // The description names the folder, folded below its heading where it does not fit beside it.
    const QStringList lines = log_.result().split("\r\n");
    // The third element is the least that remains after splitting, because the text ends in a line
    // break; it keeps the indexes below valid.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "【Err.Number】76");
    EXPECT_TRUE(lines[1].startsWith("【Err.Description】"));
    EXPECT_EQ(lines.last(), "");
    // Exactly one error is recorded: its number and its description make two headed lines, and a
    // second record would raise the count.
    EXPECT_EQ(lines.filter("【Err.").size(), 2);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoAgent]\r\n【Err.Number】"));
    EXPECT_FALSE(log_.log().contains("count:"));
    // A failure drives the bar to its end, unlike an abort before the first file, which leaves it
    // at 0.
    EXPECT_EQ(bar_->shown(), 100);
}

TEST_F(FileCoreFixture, VanishedFileIsPassedOver) {
    const QString first = addOldFile(QStringLiteral("agent\\a.txt"));
    const QString second = addOldFile(QStringLiteral("agent\\b.txt"));
    // The file disappears between being added and being copied, as can happen in an installation
    // that is in use.
    fs::deleteFile(second);
    // The vanished file is passed over; the first stays copied and registered.
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);
    EXPECT_TRUE(registered(*processedSource_, first));
    EXPECT_FALSE(registered(*processedSource_, second));
}

struct FolderCase {
    const char* name;
    Procedure procedure;
    // Relative to the old installation folder; the target below is relative to the new one.
    const char* source;
    const char* target;  // empty: not selected
    const char* caption;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class PlainFolderTest : public FileCoreFixture, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(PlainFolderTest, CopiesItsFolder) {
    const FolderCase& c = GetParam();
    const QString source = addOldFile(QString::fromUtf8(c.source));
    // The parentheses around the member access are required, because a call binds more tightly
    // than the .* operator.
    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True);
    const QString target = QString::fromUtf8(c.target);
    // Files that are not selected end the test here, so the caption in such a row is never
    // compared.
    if (target.isEmpty()) {
        EXPECT_EQ(processedSource_->Count(), 0);
        return;
    }
    EXPECT_TRUE(fs::fileExists(newFolder_ + QLatin1Char('\\') + target));
    EXPECT_TRUE(registered(*processedTarget_, newFolder_ + QLatin1Char('\\') + target));
    EXPECT_EQ(captions_->captions.first(), QString::fromUtf8(c.caption));
}

// A leading b_ or t_ is dropped from the first folder and the rest of its spelling is kept, so
// B_Agent becomes Agent; a number at the end survives, as in mail2. The rows without a target mark
// the limits: agents is a different name from agent, DoInquiry does not accept the prefixed
// folder, and DoLog takes c_2000-01.log but not d_2000-01.log.
INSTANTIATE_TEST_SUITE_P(
    Folders, PlainFolderTest,
    ::testing::Values(
        FolderCase{"agent", &cZelkFileConvertCore::DoAgent, "B_Agent\\x.txt", "Agent\\x.txt",
                   "コピー中 → Agentフォルダ"},
        FolderCase{"agents", &cZelkFileConvertCore::DoAgent, "agents\\x.txt", "", ""},
        FolderCase{"plan", &cZelkFileConvertCore::DoPlan, "t_plan\\p\\1.pdf", "plan\\p\\1.pdf",
                   "コピー中 → Planフォルダ"},
        FolderCase{"reins", &cZelkFileConvertCore::DoReins, "reins\\r.csv", "reins\\r.csv",
                   "コピー中 → Reinsフォルダ"},
        FolderCase{"log", &cZelkFileConvertCore::DoLog, "b_log\\c_2000-01.log", "log\\c_2000-01.log",
                   "コピー中 → Logフォルダ"},
        FolderCase{"logOther", &cZelkFileConvertCore::DoLog, "log\\d_2000-01.log", "", ""},
        FolderCase{"mailNumbered", &cZelkFileConvertCore::DoMail, "b_mail2\\a.eml", "mail2\\a.eml",
                   "コピー中 → Mailフォルダ"},
        FolderCase{"inquiry", &cZelkFileConvertCore::DoInquiry, "inquiry\\q.txt", "inquiry\\q.txt",
                   "コピー中 → Inquiryフォルダ"},
        FolderCase{"inquiryPrefixed", &cZelkFileConvertCore::DoInquiry, "b_inquiry\\q.txt", "", ""},
        FolderCase{"fileManager", &cZelkFileConvertCore::DoFileManager, "filemanager\\f.doc",
                   "filemanager\\f.doc", "コピー中 → FileManagerフォルダ"},
        FolderCase{"icon", &cZelkFileConvertCore::DoIcon, "t_icon\\i.ico", "icon\\i.ico",
                   "コピー中 → Iconフォルダ"},
        FolderCase{"placement", &cZelkFileConvertCore::DoPlacement, "b_placement\\p.dat", "placement\\p.dat",
                   "コピー中 → Placementフォルダ"},
        FolderCase{"adv", &cZelkFileConvertCore::DoAdv, "adv\\x\\a.txt", "adv\\x\\a.txt",
                   "コピー中 → Advフォルダ"},
        FolderCase{"plugin", &cZelkFileConvertCore::DoPlugin, "plugin\\youtube\\a.txt",
                   "plugin\\youtube\\a.txt", "コピー中 → pluginフォルダ"},
        FolderCase{"zipup", &cZelkFileConvertCore::DoZipup, "zipup\\a.zip.txt", "zipup\\a.zip.txt",
                   "コピー中 → zipupフォルダ"},
        FolderCase{"custFileManager", &cZelkFileConvertCore::DoCustFileManager, "custfilemanager\\c\\f.doc",
                   "custfilemanager\\c\\f.doc", "コピー中 → CustFileManagerフォルダ"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExclusionCase {
    const char* name;
    Procedure procedure;
    const char* source;
    // When set, a target with the text "new" and a later time is put in place before the procedure
    // runs.
    bool targetNewer;
    int action;  // the registered action; -1 none
};

void PrintTo(const ExclusionCase& c, std::ostream* os) {
    *os << c.name;
}

class ExclusionTest : public FileCoreFixture, public ::testing::WithParamInterface<ExclusionCase> {};

TEST_P(ExclusionTest, LeavesTheFileOut) {
    const ExclusionCase& c = GetParam();
    const QString relative = QString::fromUtf8(c.source);
    const QString source = addOldFile(relative);
    if (c.targetNewer) addNewFile(relative, "new", baseTime().addSecs(9));
    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True);
    const QString target = newFolder_ + QLatin1Char('\\') + relative;
    // Passes when there is no target as well as when the target holds other text. The existence
    // check comes first so that a missing file is not read.
    EXPECT_FALSE(fs::fileExists(target) && fs::readFile(target) == "old");
    const cSubItemPtr entry = registered(*processedSource_, source);
    // An entry that was never registered is reported as -1, which keeps it apart from a registered
    // entry with action 0.
    EXPECT_EQ(entry ? entry->Action() : -1, c.action);
    EXPECT_TRUE(details_->shown().endsWith(" を除外しました。"));
}

// The rows with a newer target show an order of checks. For youtubemov nothing is registered even
// then, so the exclusion decides first. For the icon library a newer target gives action 0, so it
// is treated as left alone, and only without such a target does the exclusion apply.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExclusionTest,
    ::testing::Values(
        ExclusionCase{"youtubedata", &cZelkFileConvertCore::DoPlugin, "plugin\\YouTubeData\\a.txt", false,
                      -1},
        ExclusionCase{"youtubemov", &cZelkFileConvertCore::DoPlugin, "plugin\\youtubemov\\m.mp4", true, -1},
        ExclusionCase{"youtubepic", &cZelkFileConvertCore::DoPlugin, "plugin\\youtubepic\\p.jpg", false, -1},
        ExclusionCase{"zip", &cZelkFileConvertCore::DoZipup, "zipup\\a\\b.ZIP", false, -1},
        ExclusionCase{"iconLibrary", &cZelkFileConvertCore::DoIcon, "icon\\cc_iclib.dll", false, -1},
        ExclusionCase{"iconLibraryLeftAlone", &cZelkFileConvertCore::DoIcon, "icon\\cc_iclib.dll", true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The new folder's own path contains zipup, plugin\youtubedata and .zip. Exclusions must therefore
// look only at the part below the program folder, or every target here would be left out.
TEST_F(FileCoreFixture, ProgramFolderFittingAnExclusionExcludesNothing) {
    newFolder_ = temp_.windows() + QStringLiteral("zipup\\plugin\\youtubedata\\new.zip");
    SetProgramFolder(newFolder_);
    addOldFile(QStringLiteral("plugin\\a.txt"));
    EXPECT_EQ(core_.DoPlugin(), ProcedureResult::True);
    EXPECT_TRUE(fs::fileExists(newFolder_ + QStringLiteral("\\plugin\\a.txt")));
}

// The first two calls run without any old files: Placement is created regardless, but zipup is
// not. After the files are added, zipup and plugin are created because their old folders exist,
// even though everything in them is excluded.
TEST_F(FileCoreFixture, PreparedFolders) {
    EXPECT_EQ(core_.DoPlacement(), ProcedureResult::True);
    EXPECT_EQ(core_.DoZipup(), ProcedureResult::True);
    EXPECT_TRUE(fs::folderExists(newFolder_ + QStringLiteral("\\Placement")));
    EXPECT_FALSE(fs::folderExists(newFolder_ + QStringLiteral("\\zipup")));
    addOldFile(QStringLiteral("zipup\\only.zip"));
    addOldFile(QStringLiteral("plugin\\youtubedata\\a.txt"));
    EXPECT_EQ(core_.DoZipup(), ProcedureResult::True);
    EXPECT_EQ(core_.DoPlugin(), ProcedureResult::True);
    EXPECT_TRUE(fs::folderExists(newFolder_ + QStringLiteral("\\zipup")));
    EXPECT_TRUE(fs::folderExists(newFolder_ + QStringLiteral("\\plugin")));
    EXPECT_FALSE(fs::folderExists(newFolder_ + QStringLiteral("\\plugin\\youtubedata")));
}

// StepmailLogDB lies in both b_db and db, yet each database is logged with a count of 1, so only
// one of the two files is taken. C6VmrDB stays behind, and DoDb writes no count of its own.
TEST_F(FileCoreFixture, DatabaseFolderCopiesItsTwoDatabases) {
    addOldFile(QStringLiteral("db\\C6VmrDB.mdb"));
    addOldFile(QStringLiteral("db\\GoogleCalenderDB.mdb"));
    addOldFile(QStringLiteral("b_db\\StepmailLogDB.mdb"));
    addOldFile(QStringLiteral("db\\StepmailLogDB.mdb"));
    EXPECT_EQ(core_.DoDb(), ProcedureResult::True);
    EXPECT_TRUE(fs::fileExists(newFolder_ + QStringLiteral("\\db\\GoogleCalenderDB.mdb")));
    EXPECT_TRUE(fs::fileExists(newFolder_ + QStringLiteral("\\db\\StepmailLogDB.mdb")));
    EXPECT_FALSE(fs::fileExists(newFolder_ + QStringLiteral("\\db\\C6VmrDB.mdb")));
    const QStringList expected = {"コピー中 → GoogleCalenderDB", "コピー中 → StepmailLogDB"};
    EXPECT_EQ(captions_->captions, expected);
    EXPECT_EQ(log_.log().count("DataBaseCopy - count:1"), 2);
    EXPECT_FALSE(log_.log().contains("DoDb - count"));
}

// DoDb does not pass the abort on as False, as DoAgent does. Both captions appear, so the second
// database is still attempted after the first has stopped, but nothing is copied.
TEST_F(FileCoreFixture, DatabaseFolderAnswersTrueAfterAnAbort) {
    addOldFile(QStringLiteral("db\\GoogleCalenderDB.mdb"));
    addOldFile(QStringLiteral("db\\StepmailLogDB.mdb"));
    core_.setAbort(true);
    EXPECT_EQ(core_.DoDb(), ProcedureResult::True);
    EXPECT_FALSE(fs::folderExists(newFolder_ + QStringLiteral("\\db")));
    EXPECT_EQ(captions_->captions.size(), 2);
}

// The old installation sits below folders named like data folders: only what follows it counts.
TEST_F(FileCoreFixture, FoldersAboveTheInstallationDoNotMatch) {
    oldFolder_ = temp_.windows() + QStringLiteral("agent\\log\\c6bn");
    // Must be repeated after oldFolder_ changes, since the core keeps the path it was given
    // earlier.
    core_.setOldApplicationPath(oldFolder_);
    addOldFile(QStringLiteral("plan\\a.txt"));
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);
    EXPECT_EQ(core_.DoLog(), ProcedureResult::True);
    EXPECT_TRUE(captions_->captions.isEmpty());
    // Confirms that the unusual location itself works, so the two empty runs above are not caused
    // by files that could not be found at all.
    EXPECT_EQ(core_.DoPlan(), ProcedureResult::True);
    EXPECT_TRUE(fs::fileExists(newFolder_ + QStringLiteral("\\plan\\a.txt")));
}

}  // namespace
