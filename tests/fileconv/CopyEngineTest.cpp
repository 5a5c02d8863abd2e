/*
 * Tests how the file conversion core selects old files, decides whether to copy each, copies it
 * and registers the outcome. The fixture lays out old and new folders with files at chosen times.
 * Some tests run DoAgent over the agent folders; others call a single step, such as GetMatchFiles,
 * CheckCopyTarget or RegisterProcessed. The processed lists carry state from step to step: a
 * source registered earlier is passed over even when overwriting is forced. In the copy tests an
 * action of 1 goes with a copied file and 0 with one left alone.
 */
#include "tests/fileconv/FileCoreFixture.h"

#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "services/cFileUtilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QMap>

namespace {

// What stands in the new folder before the run, by its time against the source's. EmptySameSecond
// differs from SameSecond in its size alone, and that alone turns the decision.
enum class TargetState { Missing, Older, SameSecond, EmptySameSecond, Newer, ReadOnlyOlder };

struct OverwriteCase {
    const char* name;
    const char* file;
    TargetState target;
    bool force;
    // Registers the pair with action 1 ahead of the run. The "registeredForced" case therefore
    // expects action 1 although nothing is copied: the entry is the earlier one.
    bool registeredBefore;
    bool copied;
    int action;  // the source's registered action after the run; -1 none
};

void PrintTo(const OverwriteCase& c, std::ostream* os) {
    *os << c.name;
}

class OverwriteTest : public FileCoreFixture, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, DecidesCopiesAndRegisters) {
    const OverwriteCase& c = GetParam();
    const QString relative = QStringLiteral("agent\\") + QString::fromUtf8(c.file);
    const QString source = addOldFile(relative, "source-bytes");
    const QString target = newFolder_ + QLatin1Char('\\') + relative;
    // The detail text is compacted for display; the file name at its end stays.
    const QString fileName = QLatin1Char('\\') + QString::fromUtf8(c.file);
    const bool sameSecond = c.target == TargetState::SameSecond || c.target == TargetState::EmptySameSecond;
    // Seconds from the source's time: 60 for newer, 0 for the same, -1 for older. One second is
    // the smallest gap that has to count, since times are compared in whole seconds.
    const qint64 offset = c.target == TargetState::Newer ? 60 : sameSecond ? 0 : -1;
    const QByteArray held = c.target == TargetState::EmptySameSecond ? "" : "target";
    if (c.target != TargetState::Missing) addNewFile(relative, held, baseTime().addSecs(offset));
    // Set last, once the file has its content and time.
    if (c.target == TargetState::ReadOnlyOlder) fs::setReadOnly(target, true);
    if (c.registeredBefore) core_.RegisterProcessed(source, target, 1);
    core_.setForceOverride(c.force);

    // The answer is True in every case, also when the only file is left out.
    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);

    const bool exists = fs::fileExists(target);
    // Existence is asked first, so a missing target is not read. A target that still holds its old
    // bytes counts as not copied.
    EXPECT_EQ(exists && fs::readFile(target) == "source-bytes", c.copied);
    if (c.copied) {
        // The copy takes over the source's time, so a second run would find the same second and
        // leave it alone. A read-only target is replaced and ends up writable.
        EXPECT_EQ(fs::lastWriteTime(target), baseTime());
        EXPECT_FALSE(fs::isReadOnly(target));
        EXPECT_TRUE(details_->shown().endsWith(fileName + " をコピーしました。"));
    } else {
        EXPECT_TRUE(details_->shown().endsWith(fileName + " を除外しました。"));
    }
    const cSubItemPtr sourceEntry = registered(*processedSource_, source);
    const cSubItemPtr targetEntry = registered(*processedTarget_, target);
    // The thumbs.db cases, in any letter case and even when forced: the file is reported as left
    // out, but neither side gets an entry.
    if (c.action < 0) {
        EXPECT_FALSE(sourceEntry);
        EXPECT_FALSE(targetEntry);
    } else {
        ASSERT_TRUE(sourceEntry && targetEntry);
        EXPECT_EQ(sourceEntry->Action(), c.action);
        EXPECT_EQ(targetEntry->Action(), c.action);
        // The registered value is the file's size; "source-bytes" has 12 bytes.
        EXPECT_EQ(sourceEntry->Value().toLongLong(), 12);
        // The size is the one after the decision: 12 for a copy, 6 where "target" was kept.
        EXPECT_EQ(targetEntry->Value().toLongLong(), fs::fileSize(target));
    }
    // The count covers files looked at, not files copied, so it is 1 for those left out too.
    EXPECT_TRUE(log_.log().contains("DoAgent - count:1"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverwriteTest,
    ::testing::Values(
        OverwriteCase{"missing", "a.txt", TargetState::Missing, false, false, true, 1},
        OverwriteCase{"older", "a.txt", TargetState::Older, false, false, true, 1},
        OverwriteCase{"sameSecond", "a.txt", TargetState::SameSecond, false, false, false, 0},
        // An empty copy with the source's time was torn by a power cut: copied again.
        OverwriteCase{"tornCopy", "a.txt", TargetState::EmptySameSecond, false, false, true, 1},
        OverwriteCase{"newer", "a.txt", TargetState::Newer, false, false, false, 0},
        OverwriteCase{"forcedNewer", "a.txt", TargetState::Newer, true, false, true, 1},
        OverwriteCase{"readOnlyTarget", "a.txt", TargetState::ReadOnlyOlder, false, false, true, 1},
        OverwriteCase{"registeredForced", "a.txt", TargetState::Older, true, true, false, 1},
        OverwriteCase{"thumbsLower", "thumbs.db", TargetState::Missing, true, false, false, -1},
        OverwriteCase{"thumbsMixed", "Thumbs.db", TargetState::Missing, false, false, false, -1},
        OverwriteCase{"thumbsUpper", "THUMBS.DB", TargetState::Older, true, false, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The first registration wins. The second call brings another action and a target grown from 1
// byte to 9, and neither reaches the lists.
TEST_F(FileCoreFixture, RegisteringTwiceKeepsTheFirstEntries) {
    const QString source = addOldFile(QStringLiteral("agent\\a.txt"), "12345");
    const QString target = addNewFile(QStringLiteral("agent\\a.txt"), "1");
    core_.RegisterProcessed(source, target, 0);
    fs::writeFile(target, "123456789");
    core_.RegisterProcessed(source, target, 1);
    EXPECT_EQ(processedSource_->Count(), 1);
    // One group with one entry: the second call adds neither. Items are counted from 1.
    EXPECT_EQ(processedSource_->Item(1)->cSubItems().Count(), 1);
    EXPECT_EQ(registered(*processedSource_, source)->Action(), 0);
    EXPECT_EQ(registered(*processedTarget_, target)->Action(), 0);
    EXPECT_EQ(registered(*processedTarget_, target)->Value().toLongLong(), 1);
    // Entries are grouped by folder, and the group bears the folder's path without a slash at its
    // end.
    EXPECT_EQ(processedTarget_->Item(1)->Name(), newFolder_ + QStringLiteral("\\agent"));
}

TEST_F(FileCoreFixture, RegistrationPassesOverAMissingListAndAPathWithoutFolder) {
    const QString source = addOldFile(QStringLiteral("agent\\a.txt"));
    // Takes the target list away from the core while the fixture keeps its own pointer, through
    // which the test can see that nothing was added. The source side is registered regardless of
    // the target's trouble.
    core_.setProcessedTargetFiles(nullptr);
    core_.RegisterProcessed(source, QStringLiteral(""), 1);
    EXPECT_TRUE(registered(*processedSource_, source));
    EXPECT_EQ(processedTarget_->Count(), 0);
}

TEST_F(FileCoreFixture, ProcessedPathsCompareWithLetterCase) {
    const QString source = addOldFile(QStringLiteral("agent\\a.txt"));
    core_.RegisterProcessed(source, addNewFile(QStringLiteral("agent\\a.txt")), 1);
    EXPECT_TRUE(core_.IsProcessed(source, true));
    QString otherCase = source;
    // Changes the case of the folder alone, so the file name still agrees and only the folder can
    // make the lookup fail.
    otherCase.replace(QStringLiteral("\\agent\\"), QStringLiteral("\\Agent\\"));
    EXPECT_FALSE(core_.IsProcessed(otherCase, true));
    // A bare name has no folder to look in and answers false, although a file of that name is
    // registered.
    EXPECT_FALSE(core_.IsProcessed(QStringLiteral("a.txt"), true));
    EXPECT_TRUE(core_.IsProcessed(source, false));
}

TEST_F(FileCoreFixture, MissingSourceIsPassedOverUnregistered) {
    const QString source = addOldFile(QStringLiteral("agent\\gone.txt"));
    // Created and then deleted, so that the file is missing while its folder is there.
    fs::deleteFile(source);
    const QString target = newFolder_ + QStringLiteral("\\agent\\gone.txt");
    // True tells the caller to pass the file over. Both checks give it for a missing source even
    // with force on, and register nothing.
    EXPECT_TRUE(core_.CheckCopyTarget(source, target, true, true));
    EXPECT_TRUE(core_.CheckConvertTarget(source, target, true, true));
    EXPECT_EQ(processedSource_->Count(), 0);
    EXPECT_TRUE(log_.log().contains("ファイルが存在しないため処理しませんでした"));
}

TEST_F(FileCoreFixture, TargetFolderIsCreatedWithItsParents) {
    const QString source = addOldFile(QStringLiteral("agent\\a\\b\\c.txt"));
    const QString target = newFolder_ + QStringLiteral("\\agent\\a\\b\\c.txt");
    // False means that the copy may go ahead. The check has by then created the folder, so the
    // copy finds it in place.
    EXPECT_FALSE(core_.CheckCopyTarget(source, target, false, true));
    EXPECT_TRUE(fs::folderExists(newFolder_ + QStringLiteral("\\agent\\a\\b")));
    // The message text follows the path directly: "b" is the last folder's name and the words
    // after it belong to the log line.
    EXPECT_TRUE(log_.log().contains(newFolder_ + QStringLiteral("\\agent\\a\\bフォルダを作成しました")));
}

struct ConvertCase {
    const char* name;
    // Whether the target bears the version mark before the check.
    bool stamped;
    bool force;
    bool registeredBefore;
    // What CheckConvertTarget answers: true when the file is not to be converted.
    bool skipped;
    // The source's registered action after the check; -1 when it has no entry.
    int action;
};

class ConvertTargetTest : public FileCoreFixture, public ::testing::WithParamInterface<ConvertCase> {};

// A marked target counts as converted already and is registered with action 0. Force sets the mark
// aside, but not an earlier registration, whose action 1 stays. A file that is to be converted
// gets no entry from the check itself.
TEST_P(ConvertTargetTest, StampDecides) {
    const ConvertCase& c = GetParam();
    const QString source = addOldFile(QStringLiteral("system\\SysEnv.ini"), "[Env]\r\n");
    // Differs from the source's folder in letter case, "System" for "system".
    const QString target = addNewFile(QStringLiteral("System\\SysEnv.ini"), "[Env]\r\n");
    if (c.stamped) {
        cFileUtilities utilities;
        utilities.setVersionMark(QStringLiteral("C7Vmr"));
        utilities.WriteVersionMark(target);
    }
    if (c.registeredBefore) core_.RegisterProcessed(source, target, 1);
    EXPECT_EQ(core_.CheckConvertTarget(source, target, c.force, true), c.skipped);
    const cSubItemPtr entry = registered(*processedSource_, source);
    if (c.action < 0) {
        EXPECT_FALSE(entry);
    } else {
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Action(), c.action);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertTargetTest,
                         ::testing::Values(ConvertCase{"unstamped", false, false, false, false, -1},
                                           ConvertCase{"stamped", true, false, false, true, 0},
                                           ConvertCase{"stampedForced", true, true, false, false, -1},
                                           ConvertCase{"forcedButRegistered", true, true, true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCoreFixture, PasswordFilesAreLoggedAtInfoLevel) {
    const QString source = addOldFile(QStringLiteral("agent\\.htpasswd"));
    // Five seconds newer than the source's time, so the check answers true and the old file is not
    // to be copied.
    const QString target = addNewFile(QStringLiteral("agent\\.htpasswd"), "new", baseTime().addSecs(5));
    EXPECT_TRUE(core_.CheckCopyTarget(source, target, false, true));
    EXPECT_TRUE(log_.log().contains("【INFO】[KAIIN_PASSWORD]"));
    EXPECT_TRUE(log_.log().contains("【INFO】旧　" + source));
    // Called directly, past the decision just made, because the copying step writes log lines of
    // its own for these files.
    core_.CopyFileOverwrite(source, target, false);
    EXPECT_TRUE(log_.log().contains("【INFO】ファイルを上書きコピーします。"));
    EXPECT_TRUE(log_.log().contains("【INFO】最新　" + target));
}

TEST_F(FileCoreFixture, SelectionTagsDropThePrefixAndKeepTheCase) {
    const QString a = addOldFile(QStringLiteral("b_agent\\Sub\\photo.jpg"));
    const QString b = addOldFile(QStringLiteral("T_Agent\\x.txt"));
    // Must not be selected: the pattern wants a backslash straight after "agent".
    addOldFile(QStringLiteral("agents\\y.txt"));
    // Left null on purpose: GetMatchFiles then sets it to the scanned list, as the check after the
    // call shows.
    cGroupItemsPtr list;
    const cSubItemsPtr files =
        core_.GetMatchFiles(cFileUtilities::EscapeRegExp(oldFolder_) + R"(\\(?:b_|t_)?(agent\\.*)$)", list);
    EXPECT_EQ(list, scanned_);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->Count(), 2);
    EXPECT_EQ(files->Item(1)->Name(), a);
    // The tag is made from what the pattern captures. The prefix sits in a group that captures
    // nothing, so "b_agent\Sub\photo.jpg" becomes "agent\Sub\photo.jpg", while the name keeps the
    // full old path.
    EXPECT_EQ(files->Item(1)->Tag(), "agent\\Sub\\photo.jpg");
    // Matching ignores letter case but the tag copies the path's own letters: "T_Agent" gives
    // "Agent".
    EXPECT_EQ(files->Item(2)->Tag(), "Agent\\x.txt");
    EXPECT_EQ(files->Item(2)->Name(), b);
}

TEST_F(FileCoreFixture, SelectionJoinsGroupsAndAnswersNothingWithoutAMatch) {
    addOldFile(QStringLiteral("b_system\\t_syscfg2.ini"));
    cGroupItemsPtr list;
    const QString old = cFileUtilities::EscapeRegExp(oldFolder_);
    const cSubItemsPtr files =
        core_.GetMatchFiles(old + R"(\\(?:b_|t_)?(system\\)(?:b_|t_)?(syscfg\d{0,2}\.ini)$)", list);
    ASSERT_TRUE(files);
    // Two captures are joined, "system\" and "syscfg2.ini"; both prefixes between them drop out.
    EXPECT_EQ(files->Item(1)->Tag(), "system\\syscfg2.ini");
    // Without a match the answer is null, not an empty list, so callers must test it before use.
    EXPECT_FALSE(core_.GetMatchFiles(old + R"(\\(plan\\.*)$)", list));
    // A pattern that captures nothing still selects the file, but leaves its tag empty.
    EXPECT_EQ(core_.GetMatchFiles(old + R"(\\b_system\\.*$)", list)->Item(1)->Tag(), "");
}

// The selection tests a folder once for the paths that follow in it: paths of other folders mixed into
// one group, a folder that ends in the sought name and a path at the old folder's top are each judged
// by their own folder, in list order.
TEST_F(FileCoreFixture, SelectionJudgesEachPathByItsOwnFolder) {
    const QString old = oldFolder_ + QLatin1Char('\\');
    cGroupItemsPtr list = std::make_shared<cGroupItems>();
    // The group is named after one folder while its entries lie in several, so a judgement made on
    // the group's name would go wrong.
    const cGroupItemPtr group = list->Add(QString(), old + QStringLiteral("system"));
    for (const char* relative : {"system\\a.ini", "plan\\b.ini", "SYSTEM\\c.ini", "b_system\\d.ini",
                                 "system.ini", "plan\\system\\e.ini", "system\\f.ini"})
        group->cSubItems().Add(QString(), old + QString::fromUtf8(relative));
    const cSubItemsPtr files = core_.GetMatchFiles(
        cFileUtilities::EscapeRegExp(oldFolder_) + R"(\\(?:b_|t_)?(system\\)(.*?\.ini)$)", list);
    ASSERT_TRUE(files);
    QStringList tags;
    for (const cSubItemPtr& file : *files) tags << file->Tag();
    // Left out are "plan\b.ini", "system.ini", which has no backslash after "system", and
    // "plan\system\e.ini", where "system" does not follow the old folder directly.
    EXPECT_EQ(tags, QStringList({"system\\a.ini", "SYSTEM\\c.ini", "system\\d.ini", "system\\f.ini"}));
}

// A folder that cannot match is passed over whole, by what its files' names were at the search: a file
// renamed into a sought folder since the last search is found.
TEST_F(FileCoreFixture, SelectionSeesFilesRenamedSinceTheLastSearch) {
    const QString old = oldFolder_ + QLatin1Char('\\');
    cGroupItemsPtr list = std::make_shared<cGroupItems>();
    const cGroupItemPtr plan = list->Add(QString(), old + QStringLiteral("plan"));
    plan->cSubItems().Add(QString(), old + QStringLiteral("plan\\a.ini"));
    plan->cSubItems().Add(QString(), old + QStringLiteral("plan\\b.ini"));
    const QString pattern = cFileUtilities::EscapeRegExp(oldFolder_) + R"(\\(?:b_|t_)?(system\\)(.*?\.ini)$)";
    // This search finds nothing and gives the core the chance to remember the folder as hopeless;
    // the renames below must undo that.
    EXPECT_FALSE(core_.GetMatchFiles(pattern, list));

    // The second entry is renamed, not the first, so looking at the group's first name alone would
    // miss the change.
    plan->cSubItems().Item(2)->setName(old + QStringLiteral("system\\b.ini"));
    cSubItemsPtr files = core_.GetMatchFiles(pattern, list);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->Count(), 1);
    EXPECT_EQ(files->Item(1)->Tag(), "system\\b.ini");

    // Now both names have changed, and the search must see this one as well as the earlier rename.
    plan->cSubItems().Item(1)->setName(old + QStringLiteral("system\\a.ini"));
    files = core_.GetMatchFiles(pattern, list);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->Count(), 2);
}

TEST_F(FileCoreFixture, InvalidSelectionPatternRaises) {
    cGroupItemsPtr list;
    // Gives the search a file to test, so the error does not depend on an empty list.
    addOldFile(QStringLiteral("agent\\a.txt"));
    // The opening parenthesis is never closed. The mistake reaches the caller as a VbError rather
    // than as a search without matches.
    EXPECT_THROW(core_.GetMatchFiles(QStringLiteral("(agent"), list), vb::VbError);
}

// The target folder exists in another letter case: the rule decides on the file there and the copy
// replaces it in that folder, which is never made a second time.
struct OtherCaseCase {
    const char* name;
    qint64 targetOffset;  // seconds from the source's time
    bool copied;
};

class OtherCaseFolderTest : public FileCoreFixture, public ::testing::WithParamInterface<OtherCaseCase> {};

TEST_P(OtherCaseFolderTest, DecidesOnTheFileInTheExistingFolder) {
    const OtherCaseCase& c = GetParam();
    const QString source = addOldFile(QStringLiteral("agent\\Sub\\a.txt"), "source-bytes");
    const QString existing =
        addNewFile(QStringLiteral("AGENT\\SUB\\A.TXT"), "target", baseTime().addSecs(c.targetOffset));

    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);

    // Asks QDir for the exact spelling. Where the file system tells letter cases apart, a second
    // folder "agent" beside "AGENT" would show up here.
    EXPECT_FALSE(QDir(temp_.nativeFile(QStringLiteral("new/agent"))).exists());
    EXPECT_EQ(fs::readFile(existing) == "source-bytes", c.copied);
    // The entry is registered under the path built from the source's spelling, not under that of
    // the file found on disk.
    const QString target = newFolder_ + QStringLiteral("\\agent\\Sub\\a.txt");
    const cSubItemPtr entry = registered(*processedTarget_, target);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Action(), c.copied ? 1 : 0);
    // 12 bytes after a copy, 6 when "target" was kept: the size is read from the file in the
    // existing folder although the path is spelled otherwise.
    EXPECT_EQ(entry->Value().toLongLong(), c.copied ? 12 : 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherCaseFolderTest,
                         ::testing::Values(OtherCaseCase{"older", -1, true},
                                           OtherCaseCase{"sameSecond", 0, false},
                                           OtherCaseCase{"newer", 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Times are compared to the whole second: a source later by a fraction of its second is not newer,
// and its copy bears the whole second.
TEST_F(FileCoreFixture, SubSecondPartsNeitherDecideNorCarryOver) {
    const QString source = addOldFile(QStringLiteral("agent\\a.txt"), "source-bytes");
    const QString fresh = addOldFile(QStringLiteral("agent\\b.txt"), "fresh-bytes");
    const QString kept = addNewFile(QStringLiteral("agent\\a.txt"), "target");
    const qint64 second = baseTime().toSecsSinceEpoch();
    for (const QString& path : {source, fresh}) {
        // Both sources move 0.9 seconds past the base second. Compared exactly, a.txt would count
        // as newer than its target and be copied.
        const struct timespec times[2] = {{second, 900000000}, {second, 900000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(fs::toNative(path)), times, 0), 0);
    }

    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);

    EXPECT_EQ(fs::readFile(kept), "target");
    const QString copy = newFolder_ + QStringLiteral("\\agent\\b.txt");
    EXPECT_EQ(fs::readFile(copy), "fresh-bytes");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fs::toNative(copy)), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, second);
    // The whole second goes to the copy and the 900000000 nanoseconds are dropped.
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
}

// A read-only source gives a writable copy that keeps the source's other mode bits.
TEST_F(FileCoreFixture, ACopyOfAReadOnlySourceIsWritable) {
    const QString source = addOldFile(QStringLiteral("agent\\a.txt"), "source-bytes");
    // Read-only for owner and group, with no rights for others, so that each part of the mode can
    // be told apart afterwards.
    ASSERT_EQ(::chmod(QFile::encodeName(fs::toNative(source)), 0440), 0);

    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);

    const QString target = newFolder_ + QStringLiteral("\\agent\\a.txt");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fs::toNative(target)), &st), 0);
    // The mask cuts off the file type. 0440 becomes 0640: the owner's write bit is added and the
    // group's and others' rights stay.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fs::lastWriteTime(target), baseTime());
    EXPECT_EQ(registered(*processedSource_, source)->Value().toLongLong(), 12);
    EXPECT_EQ(registered(*processedTarget_, target)->Value().toLongLong(), 12);
}

// Files of one name in agent\, b_agent\ and t_agent\ go to one file: the last copied stays, and
// each one it replaced is named in the log and on the result page.
struct NamesakeCase {
    const char* name;
    bool force;
    const char* kept;          // the old folder whose file the target holds
    // In the order of copying. A file that was refused appears in no pair, because it replaced
    // nothing.
    QList<const char*> named;  // "replaced>by" pairs of old folders
};

void PrintTo(const NamesakeCase& c, std::ostream* os) {
    *os << c.name;
}

class NamesakeTest : public FileCoreFixture, public ::testing::WithParamInterface<NamesakeCase> {};

TEST_P(NamesakeTest, EachReplacedFileIsNamed) {
    const NamesakeCase& c = GetParam();
    // In the scan's order, each older than the one before (force) or newer (not forced, but t_agent).
    const qint64 step = c.force ? -10 : 10;
    const QString agent = addOldFile(QStringLiteral("agent\\a.txt"), "agent", baseTime());
    // Has no namesake, so it must not be mentioned; the comparison of the whole list at the end
    // would show it.
    addOldFile(QStringLiteral("agent\\only.txt"));
    const QString bAgent = addOldFile(QStringLiteral("B_Agent\\A.TXT"), "B_Agent", baseTime().addSecs(step));
    // Forced, the times are 0, -10 and -20 seconds, so each file is older than the copy it
    // replaces and only force lets it through. Not forced, B_Agent is at +10 and replaces agent at
    // 0, while t_agent at -10 is older than the copy and stays out.
    const QString tAgent = addOldFile(QStringLiteral("t_agent\\a.txt"), "t_agent",
                                      baseTime().addSecs(c.force ? 2 * step : -step));
    core_.setForceOverride(c.force);

    EXPECT_EQ(core_.DoAgent(), ProcedureResult::True);

    EXPECT_EQ(fs::readFile(newFolder_ + QStringLiteral("\\agent\\a.txt")), QByteArray(c.kept));
    const QMap<QString, QString> sources{{"agent", agent}, {"B_Agent", bAgent}, {"t_agent", tAgent}};
    QStringList expected;
    for (const char* pair : c.named) {
        const QStringList folders = QString::fromUtf8(pair).split(u'>');
        // The result page shows both paths through fs::displayPath; the log check that follows
        // looks for them in full.
        expected << fs::displayPath(sources[folders[0]]) + QStringLiteral(" は同じ名前の ") +
                        fs::displayPath(sources[folders[1]]) + QStringLiteral(" で上書きされました。");
        EXPECT_TRUE(log_.log().contains(QStringLiteral("【INFO】") + sources[folders[0]] +
                                        QStringLiteral(" は同じ名前の ") + sources[folders[1]]))
            << pair;
    }
    // Keeps only the lines about replaced files, as the result text may hold others.
    QStringList shown;
    for (const QString& line : log_.result().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.contains(QStringLiteral("上書きされました"))) shown << line;
    // Order and number count as well: a line too many, or two in the wrong order, fails.
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamesakeTest,
    ::testing::Values(NamesakeCase{"Forced", true, "t_agent", {"agent>B_Agent", "B_Agent>t_agent"}},
                      // t_agent's file is older than the copy there: left alone.
                      NamesakeCase{"Newer", false, "B_Agent", {"agent>B_Agent"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
