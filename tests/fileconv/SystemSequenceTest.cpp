/*
 * Runs the steps that convert an old installation's system folder, both as a whole sequence and as
 * single copy steps. A step pairs a call name with a function on the core; RunSystemSteps calls
 * them in order and ends at the first that does not succeed. Some tests pass in recording steps to
 * watch the order alone, others take real steps from SystemSteps and check the files, the log and
 * the result page. The remaining tests cover the list of settings that still name an old folder,
 * plain file copies, progress and aborting.
 */
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "services/RunShortfalls.h"
#include "services/cFileTimeStamp.h"
#include "tests/fileconv/SettingsFiles.h"

namespace {

using settings::ini;
using Steps = std::vector<cZelkFileConvertCore::SystemStep>;

// Shares ran_ between the recording steps and the test body: the steps append to it, the test
// compares it afterwards.
class SystemSequenceTest : public FileCoreFixture {
protected:
    // Steps that record their call and answer as told.
    Steps recording(const QStringList& calls, const QString& failing = QString()) {
        // The lambdas hold copies of the name and of the failing name, since the loop variable is
        // gone when they run, but they also hold this, so the steps must not outlive the fixture.
        // The failing step is recorded before it answers False, so it shows up in ran_ too.
        Steps steps;
        for (const QString& call : calls)
            steps.push_back({call, [this, call, failing](cZelkFileConvertCore&) {
                                 ran_.append(call);
                                 return call == failing ? ProcedureResult::False : ProcedureResult::True;
                             }});
        return steps;
    }
    // Takes a path relative to the new installation, so prefixed folders and subfolders can be
    // checked as well.
    QString target(const QString& relative) const { return newFolder_ + "\\" + relative; }

    QStringList ran_;
};

// Needs no folders, because the table of steps is static. Methods that run more than once carry
// their argument in the name, which keeps those entries apart. Positions matter too: a test below
// replaces the step at index 4, which must stay DoSysCol().
TEST(SystemStepsTest, TheTwentyFourStepsInOrder) {
    QStringList calls;
    for (const auto& step : cZelkFileConvertCore::SystemSteps()) calls.append(step.call);
    EXPECT_EQ(calls, QStringList({"DoSysCfg()",
                                  "DoSysDat()",
                                  "DoSysHp()",
                                  "DoSysInf()",
                                  "DoSysCol()",
                                  "DoSysEnv()",
                                  "DoSysMail()",
                                  "DoWinDat()",
                                  "DoSysExp()",
                                  "DoSysStep()",
                                  "DoSysTax()",
                                  "DoSysWinPos()",
                                  "DoSysGoPano(GoPanoConfig.xml)",
                                  "DoSysGoPano(GoPanoImgDir.txt)",
                                  "DoSysMapple(MapConfig.xml)",
                                  "DoSysMapple(MappleWindow.xml)",
                                  "DoDyn_srv()",
                                  "DoTwitter()",
                                  "DoSearchFormState(SearchFormState.xml)",
                                  "DoSysMailCfg(SysMailCfg.ini)",
                                  "DoSearchCondition(0)",
                                  "DoSearchCondition(1)",
                                  "DoSearchCondition(2)",
                                  "DoCsvOutput()"}));
}

TEST_F(SystemSequenceTest, WithoutASystemFolderNoStepRuns) {
    addOldFile("agent\\a.txt");
    // A system folder below another folder does not count; it has to lie directly in the old
    // installation.
    addOldFile("html\\system\\x.ini");
    EXPECT_EQ(core_.RunSystemSteps(recording({"a", "b"})), ProcedureResult::True);
    EXPECT_TRUE(ran_.isEmpty());
    // Having nothing to do is a success. The opening log entry is written, the closing count entry
    // is not.
    EXPECT_FALSE(log_.log().contains("count:"));
    EXPECT_TRUE(log_.log().contains("[cZelkFileConvertCore.DoSystem]"));
}

TEST_F(SystemSequenceTest, APrefixedSystemFolderRunsEveryStep) {
    addOldFile("b_system\\syscfg.ini");
    EXPECT_EQ(core_.RunSystemSteps(recording({"a", "b", "c"})), ProcedureResult::True);
    EXPECT_EQ(ran_, QStringList({"a", "b", "c"}));
    // The count stays 0 although three steps ran: the closing entry does not count steps.
    EXPECT_TRUE(log_.log().contains("DoSystem - count:0"));
}

TEST_F(SystemSequenceTest, TheFirstFailingStepEndsTheSequence) {
    addOldFile("system\\syscfg.ini");
    // Step c is reached and fails, so d never runs, and the closing count entry is left out.
    EXPECT_EQ(core_.RunSystemSteps(recording({"a", "b", "c", "d"}, "c")), ProcedureResult::False);
    EXPECT_EQ(ran_, QStringList({"a", "b", "c"}));
    EXPECT_FALSE(log_.log().contains("count:"));
}

// Every step of the sequence but the four other families build, in order, over one old system folder.
TEST_F(SystemSequenceTest, RunsTheSettingsStepsInOrder) {
    // One source for each step that is not replaced below: fourteen ini files here and six plain
    // files in the next loop, twenty in all. The files in find, fixedkey and schedul feed the
    // three DoSearchCondition steps.
    for (const char* name : {"syscfg.ini", "sysdat.ini", "syshp.ini", "sysinf.ini", "sysenv.ini",
                             "sysmail.ini", "windat.ini", "sysexp1.ini", "sysstep.ini", "systax.ini",
                             "find\\1.ini", "fixedkey\\1.ini", "schedul\\c1.ini", "SysMailCfg.ini"})
        addOldFile(QStringLiteral("system\\") + QString::fromUtf8(name), ini("[Edition]\nOld=1\n"));
    for (const char* name : {"WinPos.xml", "GoPanoConfig.xml", "GoPanoImgDir.txt", "MapConfig.xml",
                             "MappleWindow.xml", "SearchFormState.xml"})
        addOldFile(QStringLiteral("system\\") + QString::fromUtf8(name), "<x/>");
    const QStringList foreign = {"DoSysCol()", "DoDyn_srv()", "DoTwitter()", "DoCsvOutput()"};
    Steps steps = cZelkFileConvertCore::SystemSteps();
    // Only the four foreign steps are exchanged for recording ones, in place, so the positions of
    // the others do not change.
    for (auto& step : steps)
        if (foreign.contains(step.call)) step = recording({step.call}).front();
    ASSERT_EQ(core_.RunSystemSteps(steps), ProcedureResult::True) << log_.result().toStdString();
    EXPECT_EQ(ran_, foreign);
    const QString log = log_.log();
    // The search restarts just past the start of the last match. This proves the order, and it
    // makes the repeated DoSysGoPano and DoSysMapple lines match two separate log entries instead
    // of the same one twice.
    qsizetype at = 0;
    for (const char* line : {"DoSysCfg - count:1",
                             "DoSysDat - count:1",
                             "DoSysHp - count:1",
                             "DoSysInf - count:1",
                             "DoSysEnv - count:1",
                             "DoSysMail - count:1",
                             "DoWinDat - count:1",
                             "DoSysExp - count:1",
                             "DoSysStep - count:1",
                             "DoSysTax - count:1",
                             "DoSysWinPos - count:1",
                             "DoSysGoPano - count:1",
                             "DoSysGoPano - count:1",
                             "DoSysMapple - count:1",
                             "DoSysMapple - count:1",
                             "DoSearchFormState - count:1",
                             "DoSysMailCfg - count:1",
                             "DoSearchCondition.0 - count:1",
                             "DoSearchCondition.1 - count:1",
                             "DoSearchCondition.2 - count:1",
                             "DoSystem - count:0"}) {
        const qsizetype next = log.indexOf(QString::fromUtf8(line), at);
        ASSERT_GE(next, 0) << line;
        at = next + 1;
    }
    // Action is 1 for a converted file, so the sum over the target folders is the number of files
    // converted and must equal the twenty sources.
    int converted = 0;
    for (const cGroupItemPtr& folder : *processedTarget_)
        for (const cSubItemPtr& file : folder->cSubItems()) converted += file->Action();
    EXPECT_EQ(converted, 20);
}

// Until the other families are built, the sequence ends at the layouts with their error entry.
TEST_F(SystemSequenceTest, TheWholeSequenceStopsAtAStepThatFails) {
    addOldFile("system\\syscfg.ini", ini("[Option]\nMailMax=5\n"));
    addOldFile("system\\sysenv.ini", ini("[Mailer]\nSmtp=x\n"));
    Steps steps = cZelkFileConvertCore::SystemSteps();
    // Index 4 is DoSysCol(), which stands after DoSysInf() and before DoSysEnv(). The settings
    // file is therefore already converted when the failure comes, and sysenv.ini is still waiting.
    steps[4] = recording({"DoSysCol()"}, "DoSysCol()").front();
    EXPECT_EQ(core_.RunSystemSteps(steps), ProcedureResult::False);
    // Converted, but a run that fails does not mark the installation converted.
    const cSubItemPtr settingsFile = processedTarget_->FindFile(target("system\\syscfg.ini"));
    // The lookup can come back empty, so it is checked before Action is read through it.
    ASSERT_TRUE(settingsFile);
    EXPECT_EQ(settingsFile->Action(), 1);
    EXPECT_FALSE(settings::stamped(target("system\\syscfg.ini")));
    // The step after the failing one left neither a file nor an opening log entry.
    EXPECT_FALSE(fs::fileExists(target("system\\sysenv.ini")));
    EXPECT_FALSE(log_.log().contains("[cZelkFileConvertCore.DoSysEnv]"));
    EXPECT_FALSE(log_.log().contains("DoSystem - count"));
}

// Values the conversion keeps that still name the old installation's folder are listed for the office,
// in the log and on the result page; a value naming a folder whose name only begins like it is not.
TEST_F(SystemSequenceTest, ValuesStillNamingTheOldFolderAreListed) {
    const QString old = oldFolder_;
    // Path lies inside the old folder and is expected in the list. Backup starts with the same
    // characters, but its folder name goes on with an x, so a bare prefix comparison would list it
    // wrongly.
    addOldFile("system\\sysenv.ini",
               ini("[ImageFolder]\nPath=" + old + "\\jpeg\n[Mailer]\nSmtp=x\nBackup=" + old + "x\\b\n"));
    // The upper case path must be found, as Windows paths ignore case. The line starting with a
    // semicolon is a comment and must not be listed.
    addOldFile("system\\sysstep.ini", ini("[Property]\nLog=" + old.toUpper() + "\n;Note=" + old + "\n"));
    // A converted file without any path adds no line to the list.
    addOldFile("system\\systax.ini", ini("[PakingTax]\nRate=8\n"));
    Steps steps;
    // Filtering the real table keeps the steps in their true order, and the list below follows
    // that order: sysenv.ini, then sysstep.ini.
    for (const auto& step : cZelkFileConvertCore::SystemSteps())
        if (step.call == "DoSysEnv()" || step.call == "DoSysStep()" || step.call == "DoSysTax()")
            steps.push_back(step);
    ASSERT_EQ(core_.RunSystemSteps(steps), ProcedureResult::True) << log_.result().toStdString();

    const QStringList result = log_.result().split("\r\n", Qt::SkipEmptyParts);
    const qsizetype head =
        result.indexOf("次の設定は旧バージョンのフォルダ " + fs::displayPath(old) +
                       " を指したままです。旧バージョンのフォルダを削除する前に確認してください。");
    // indexOf gives -1 when the heading is absent, and mid(head + 1) would then start at the first
    // line and hide the real cause.
    ASSERT_GE(head, 0) << log_.result().toStdString();
    // Everything after the heading is compared, so an extra line would fail the test. Values keep
    // their own upper or lower case, but the result page shows them with forward slashes.
    EXPECT_EQ(result.mid(head + 1), QStringList({"  " + fs::displayPath(target("system\\sysenv.ini")) +
                                                     " [ImageFolder] Path=" + fs::displayPath(old) + "/jpeg",
                                                 "  " + fs::displayPath(target("system\\sysstep.ini")) +
                                                     " [Property] Log=" + fs::displayPath(old.toUpper())}));
    // The log entry keeps the value with its backslashes, unlike the result page.
    EXPECT_TRUE(log_.log().contains("【INFO】" + target("system\\sysenv.ini") + " [ImageFolder] Path=" + old +
                                    "\\jpeg\r\n"));
    // The listed values are a notice only and are not recorded as shortfalls of the run.
    EXPECT_TRUE(Shortfalls().IsEmpty());
}

// A copy's settings name its original, another old installation: those values are listed under it,
// however their paths spell it; a value naming no old installation is not.
TEST_F(SystemSequenceTest, ValuesNamingAnotherOldInstallationAreListedUnderIt) {
    // The core is given the main database name of the old version. The original folder below holds
    // a file of that name in db, while the folder named other holds nothing and must not be
    // listed.
    core_.setOldInstallation(OldInstallation(QStringLiteral("C6VmrDB.mdb")));
    const QString original = temp_.windows() + "original";
    fs::createFolderPath(original + "\\db");
    fs::createFolderPath(original + "\\jpeg");
    fs::createFolderPath(original + "\\output");
    fs::writeFile(original + "\\db\\C6VmrDB.mdb", "old main database");
    fs::createFolderPath(temp_.windows() + "other");
    // Path names the original and Copy names the old folder being converted, in the opposite order
    // to the expected list, so the grouping by folder shows.
    addOldFile("system\\sysenv.ini",
               ini("[ImageFolder]\nPath=" + original + "\\jpeg\nCopy=" + oldFolder_ + "\\jpeg\n"));
    // Log holds two paths joined by a semicolon. The first names no installation, the second names
    // the original in another case, so the second path alone has to bring the value into the list.
    // None names only the other folder and is left out.
    addOldFile("system\\sysstep.ini", ini("[Property]\nLog=" + temp_.windows() + "other;" + temp_.windows() +
                                          "ORIGINAL\\Output\nNone=" + temp_.windows() + "other\n"));
    Steps steps;
    for (const auto& step : cZelkFileConvertCore::SystemSteps())
        if (step.call == "DoSysEnv()" || step.call == "DoSysStep()") steps.push_back(step);
    ASSERT_EQ(core_.RunSystemSteps(steps), ProcedureResult::True) << log_.result().toStdString();

    const QString tail = " を指したままです。旧バージョンのフォルダを削除する前に確認してください。";
    const QStringList result = log_.result().split("\r\n", Qt::SkipEmptyParts);
    const qsizetype head =
        result.indexOf("次の設定は旧バージョンのフォルダ " + fs::displayPath(oldFolder_) + tail);
    ASSERT_GE(head, 0) << log_.result().toStdString();
    // The folder being converted comes first with its Copy value, then a second heading for the
    // original with its two values. A value with several paths is listed whole, including the part
    // that names no installation.
    EXPECT_EQ(result.mid(head + 1),
              QStringList(
                  {"  " + fs::displayPath(target("system\\sysenv.ini")) +
                       " [ImageFolder] Copy=" + fs::displayPath(oldFolder_) + "/jpeg",
                   "次の設定は旧バージョンのフォルダ " + fs::realPath(original) + tail,
                   "  " + fs::displayPath(target("system\\sysenv.ini")) +
                       " [ImageFolder] Path=" + fs::displayPath(original) + "/jpeg",
                   "  " + fs::displayPath(target("system\\sysstep.ini")) + " [Property] Log=" +
                       fs::displayText(temp_.windows() + "other;" + temp_.windows() + "ORIGINAL\\Output")}));
    EXPECT_TRUE(Shortfalls().IsEmpty());
}

// A copy's settings may name folders of its original that are not there yet (one the new program
// makes later): those values are listed under the original with the others.
TEST_F(SystemSequenceTest, ValuesNamingFoldersOfAnotherOldInstallationNotThereYetAreListed) {
    core_.setOldInstallation(OldInstallation(QStringLiteral("C6VmrDB.mdb")));
    const QString original = temp_.windows() + "original";
    // Only db exists here. The value points two levels deeper, to db\backup\daily, so the original
    // has to be recognised from a parent folder that is there.
    fs::createFolderPath(original + "\\db");
    fs::writeFile(original + "\\db\\C6VmrDB.mdb", "old main database");
    addOldFile("system\\sysenv.ini", ini("[ImageFolder]\nPath=" + original + "\\db\\backup\\daily\n"));
    Steps steps;
    for (const auto& step : cZelkFileConvertCore::SystemSteps())
        if (step.call == "DoSysEnv()") steps.push_back(step);
    ASSERT_EQ(core_.RunSystemSteps(steps), ProcedureResult::True) << log_.result().toStdString();

    const QStringList result = log_.result().split("\r\n", Qt::SkipEmptyParts);
    const qsizetype head =
        result.indexOf("次の設定は旧バージョンのフォルダ " + fs::realPath(original) +
                       " を指したままです。旧バージョンのフォルダを削除する前に確認してください。");
    ASSERT_GE(head, 0) << log_.result().toStdString();
    // Only the one line after the heading is compared, so whatever else the page may hold does not
    // matter here.
    EXPECT_EQ(result.mid(head + 1, 1),
              QStringList({"  " + fs::displayPath(target("system\\sysenv.ini")) +
                           " [ImageFolder] Path=" + fs::displayPath(original) + "/db/backup/daily"}));
}

// ---- the pass-through copies ----

TEST_F(SystemSequenceTest, PassThroughCopiesKeepTheirPlaces) {
    // The sources are spread over prefixed names, a prefixed folder and a subfolder, because the
    // copy steps differ in where they look.
    const QString mailCfg = addOldFile("system\\b_SysMailCfg.ini", "[A]\r\nB=1\r\n");
    addOldFile("system\\sub\\MapConfig.xml", "<map/>");
    addOldFile("b_system\\SearchFormState.xml", "<form/>");
    addOldFile("b_system\\WinPos.xml", "<win/>");
    addOldFile("system\\sub\\GoPanoConfig.xml", "<pano/>");
    addOldFile("system\\user1WinPos.xml", "<win/>");
    ASSERT_EQ(core_.DoSysMailCfg("SysMailCfg.ini", "SysMailCfg.ini"), ProcedureResult::True);
    ASSERT_EQ(core_.DoSysMapple("MapConfig.xml", "MapConfig.xml"), ProcedureResult::True);
    ASSERT_EQ(core_.DoSearchFormState("SearchFormState.xml", "SearchFormState.xml"), ProcedureResult::True);
    // Succeeds although its only candidate lies in system\sub, where this step does not look;
    // DoSysMapple does take a file from there.
    ASSERT_EQ(core_.DoSysGoPano("GoPanoConfig.xml", "GoPanoConfig.xml"), ProcedureResult::True);
    ASSERT_EQ(core_.DoSysWinPos(), ProcedureResult::True);
    // Unlike the merged settings, a copy keeps the b_ prefix of its file and of its folder, and
    // its bytes are unchanged.
    EXPECT_EQ(fs::readFile(target("system\\b_SysMailCfg.ini")), "[A]\r\nB=1\r\n");
    // The copy has the base time as its write time, not the time of the run. The comparison with a
    // newer target in the next test works on such times.
    EXPECT_EQ(fs::lastWriteTime(target("system\\b_SysMailCfg.ini")), baseTime());
    EXPECT_EQ(fs::readFile(target("system\\sub\\MapConfig.xml")), "<map/>");
    EXPECT_EQ(fs::readFile(target("b_system\\SearchFormState.xml")), "<form/>");
    // DoSysWinPos accepts a name that merely ends in WinPos.xml. The file in b_system must not
    // turn up in the plain system folder.
    EXPECT_TRUE(fs::fileExists(target("system\\user1WinPos.xml")));
    EXPECT_FALSE(fs::fileExists(target("system\\WinPos.xml")));
    EXPECT_FALSE(fs::fileExists(target("system\\sub\\GoPanoConfig.xml")));
    // A copied ini file gets no stamp, since nothing is written into it.
    EXPECT_FALSE(settings::stamped(target("system\\b_SysMailCfg.ini")));
    EXPECT_EQ(registered(*processedSource_, mailCfg)->Action(), 1);
    const QString log = log_.log();
    EXPECT_TRUE(log.contains("[cZelkFileConvertCore.DoSysMailCfg(SysMailCfg.ini)\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("[cZelkFileConvertCore.DoSysWinPos]"));
    EXPECT_TRUE(log.contains("DoSysMailCfg - count:1"));
    // A step that finds no file writes no count entry.
    EXPECT_FALSE(log.contains("DoSysGoPano - count"));
    // The main caption shows the name passed to the step, while the detail text below ends with
    // the real file name, prefix included.
    EXPECT_TRUE(captions_->captions.contains("コンバート中 → SysMailCfg.ini"));
    EXPECT_TRUE(details_->captions.first().startsWith("[1 個中 1 個まで処理完了] "));
    EXPECT_TRUE(details_->captions.first().endsWith("b_SysMailCfg.ini をコンバートしました。"));
}

TEST_F(SystemSequenceTest, PassThroughLeavesANewerTargetAndCountsIt) {
    const QString source = addOldFile("system\\GoPanoImgDir.txt", "old");
    // The target is one day newer than the source, so it must survive with its own content.
    addNewFile("system\\GoPanoImgDir.txt", "newer", baseTime().addDays(1));
    ASSERT_EQ(core_.DoSysGoPano("GoPanoImgDir.txt", "GoPanoImgDir.txt"), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(target("system\\GoPanoImgDir.txt")), "newer");
    // A file left alone still counts as handled: progress reaches 1 of 1, the source is registered
    // and the log count is 1.
    EXPECT_TRUE(details_->shown().startsWith("[1 個中 1 個まで処理完了] "));
    EXPECT_TRUE(details_->shown().endsWith("GoPanoImgDir.txt を除外しました。"));
    EXPECT_TRUE(registered(*processedSource_, source));
    EXPECT_TRUE(log_.log().contains("DoSysGoPano - count:1"));
}

TEST_F(SystemSequenceTest, PassThroughOfTwoFilesStepsTheBarByHalves) {
    progress_->setDisplayInterval(0);  // the bar of every file is checked
    addOldFile("system\\MapConfig.xml", "a");
    addOldFile("system\\sub\\MapConfig.xml", "b");
    ASSERT_EQ(core_.DoSysMapple("MapConfig.xml", "MapConfig.xml"), ProcedureResult::True);
    // Two fills are needed before size() - 2 can be used as an index; with fewer the unsigned
    // subtraction would wrap around.
    ASSERT_GE(bar_->fills.size(), 2u);
    // One of two files done gives 50, two of two give 100. Counting from the end ignores fills
    // made earlier.
    EXPECT_EQ(bar_->fills.at(bar_->fills.size() - 2), 50);
    EXPECT_EQ(bar_->fills.back(), 100);
}

TEST_F(SystemSequenceTest, AbortDuringTheFirstOfTwoCopiesStopsBeforeTheSecond) {
    progress_->setDisplayInterval(0);  // the first file's detail reaches its panel at once
    // Raises the abort flag from inside the progress display, which gives a fixed moment between
    // the two files without a second thread. The base class is called first so that the caption is
    // still recorded.
    struct AbortOnDetail : FakeCaptionPanel {
        cZelkFileConvertCore* core = nullptr;
        void setCaption(const QString& caption) override {
            FakeCaptionPanel::setCaption(caption);
            core->setAbort(true);
        }
    };
    auto panel = std::make_shared<AbortOnDetail>();
    // Must be set before the panel is bound, as setCaption uses the pointer without checking it.
    panel->core = &core_;
    progress_->bindSecondaryDescription(panel);
    addOldFile("system\\MapConfig.xml", "a");
    addOldFile("system\\sub\\MapConfig.xml", "b");
    // The file in system is copied before the one in its subfolder. Its detail text sets the flag,
    // so the first copy stays in place and the second is not made.
    EXPECT_EQ(core_.DoSysMapple("MapConfig.xml", "MapConfig.xml"), ProcedureResult::False);
    EXPECT_TRUE(fs::fileExists(target("system\\MapConfig.xml")));
    EXPECT_FALSE(fs::fileExists(target("system\\sub\\MapConfig.xml")));
    // An abort answers False like a failure but puts nothing on the result page.
    EXPECT_EQ(log_.result(), "");
}

// Set while the only file of a copy is copied, the flag stops the next step that has a file to look at.
TEST_F(SystemSequenceTest, AbortDuringAnOnlyCopyStopsTheNextStepWithAFile) {
    // Here every detail text raises the flag, and the first one comes from the only file of the
    // first step.
    struct AbortOnDetail : FakeCaptionPanel {
        cZelkFileConvertCore* core = nullptr;
        void setCaption(const QString& caption) override {
            FakeCaptionPanel::setCaption(caption);
            core->setAbort(true);
        }
    };
    auto panel = std::make_shared<AbortOnDetail>();
    panel->core = &core_;
    progress_->bindSecondaryDescription(panel);
    addOldFile("system\\GoPanoConfig.xml", "a");
    addOldFile("system\\MapConfig.xml", "b");
    // The middle step looks for a MappleWindow.xml that was never laid down. It puts a step
    // without work between the abort and the map step, which does have a file.
    const Steps steps = {
        {"pano",
         [](cZelkFileConvertCore& core) { return core.DoSysGoPano("GoPanoConfig.xml", "GoPanoConfig.xml"); }},
        {"none",
         [](cZelkFileConvertCore& core) { return core.DoSysMapple("MappleWindow.xml", "MappleWindow.xml"); }},
        {"map",
         [](cZelkFileConvertCore& core) { return core.DoSysMapple("MapConfig.xml", "MapConfig.xml"); }}};
    EXPECT_EQ(core_.RunSystemSteps(steps), ProcedureResult::False);
    EXPECT_TRUE(fs::fileExists(target("system\\GoPanoConfig.xml")));
    // The first step still finishes with its count entry, because its only file was already copied
    // when the flag went up.
    EXPECT_TRUE(log_.log().contains("DoSysGoPano - count:1"));
    EXPECT_FALSE(fs::fileExists(target("system\\MapConfig.xml")));
    EXPECT_EQ(log_.result(), "");
}

}  // namespace
