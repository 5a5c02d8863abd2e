/*
 * Generates a pair of installations, runs the core's system steps over them and checks the
 * resulting settings files value by value. The core's list of steps is taken over, but four steps
 * are replaced by stubs, so no database is wired. Each run starts from a new scan and new
 * processed lists, which the tests use afterwards to learn which old file was converted and which
 * was left alone. The program folder and the message box service are process-wide, so the fixture
 * sets them up and clears them again. The second test repeats the run over its own result and
 * expects the same bytes and times.
 */
#include "platform/fs/FileSystem.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/mShlwVB.h"
#include "tests/fileconv/SettingsFiles.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <QDirIterator>
#include <QMap>

namespace {

using settings::kMissing;
using settings::value;
using Steps = std::vector<cZelkFileConvertCore::SystemStep>;

// The system folder of a generated installation with three branches, converted by every step of the
// sequence that this family builds; the other families' steps answer True.
class GeneratedSystemFolderTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the folders, the log capture and the
    // fake message box are in place when the installation is generated.
    GeneratedSystemFolderTest() {
        GeneratorOptions options;
        options.oldFolder = old_;
        options.newFolder = new_;
        options.branches = 3;
        InstallationGenerator::run(options);
        SetProgramFolder(new_);
    }
    // Runs before the members are destroyed, so the service is detached while the fake message box
    // still exists.
    ~GeneratedSystemFolderTest() override {
        SetProgramFolder(QString());
        SetMessageBoxService(nullptr);
    }

    // A core wired as the system stage wires it, with fresh processed lists.
    void wire(cZelkFileConvertCore& core) {
        cGroupItemsPtr scanned;
        // ASSERT needs a function returning void, which is why the core is passed in and not
        // returned. If the scan fails, the core stays unwired and run() still goes on with it.
        ASSERT_TRUE(cFileUtilities().ListFolderTree(old_, scanned, QString()));
        // The lists are replaced for each run, so after a second run they describe that run alone.
        processedSource_ = std::make_shared<cGroupItems>();
        processedTarget_ = std::make_shared<cGroupItems>();
        core.setOldApplicationFiles(scanned);
        core.setProcessedSourceFiles(processedSource_);
        core.setProcessedTargetFiles(processedTarget_);
        core.setOldApplicationPath(old_);
        core.setSystemName(QStringLiteral("＠harbel-Velmor(Branchnet賃貸版)"));
        core.setConvertEdition(2);
        core.setVersionMark(QStringLiteral("C7Vmr"));
    }

    ProcedureResult run() {
        cZelkFileConvertCore core;
        wire(core);
        // A copy of the sequence; replacing steps in it leaves later calls of SystemSteps()
        // unaffected.
        Steps steps = cZelkFileConvertCore::SystemSteps();
        // Steps are recognised by their call text, brackets included. If a step is renamed in the
        // core, it no longer matches and runs for real, without the databases that this fixture
        // does not open.
        for (auto& step : steps)
            if (QStringList({"DoSysCol()", "DoDyn_srv()", "DoTwitter()", "DoCsvOutput()"})
                    .contains(step.call))
                step.run = [](cZelkFileConvertCore&) { return ProcedureResult::True; };
        return core.RunSystemSteps(steps);
    }

    // Give the full path of a relative name in the old and in the new installation. The roots have
    // no closing backslash, so it is added here.
    QString o(const QString& relative) const { return old_ + "\\" + relative; }
    QString n(const QString& relative) const { return new_ + "\\" + relative; }

    // Whether the old file, relative to the old installation, was converted in this run.
    bool converted(const QString& relative) const {
        // Finds the folder's group first and then the entry by its full path. A file without an
        // entry and one left alone both give false; only action 1 counts as converted.
        const cGroupItemPtr folder = processedSource_->FindItem(1, FindPathName(o(relative), false));
        const cSubItemPtr entry = folder ? folder->cSubItems().FindItem(1, o(relative)) : nullptr;
        return entry && entry->Action() == 1;
    }

    // Bytes and last-write time of every file of the new installation but its log and databases.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        // QDirIterator needs a native path, while the fs functions take the Windows form, so the
        // root is converted once here and each file found is converted back below.
        const QString root = fs::toNative(new_);
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Databases and logs may change with a run that does nothing else, so they are kept
            // out of the comparison.
            if (path.endsWith(".mdb") || path.endsWith(".log")) continue;
            const QString windows = fs::toWindows(path);
            // The key is the path after the root. Joining the time to the bytes reveals a file
            // that was written again with the same content.
            files[path.mid(root.size())] =
                fs::readFile(windows) + fs::lastWriteTime(windows).toString().toUtf8();
        }
        return files;
    }

    // The log capture and both roots are built from this member, so it must stay the first one.
    TempDir temp_;
    LogCapture log_{temp_.windows()};
    std::shared_ptr<FakeMessageBox> box_ = FakeMessageBox::install();
    const QString old_ = temp_.windows() + QStringLiteral("old\\c6bn");
    const QString new_ = temp_.windows() + QStringLiteral("new\\c7bn");
    cGroupItemsPtr processedSource_;
    cGroupItemsPtr processedTarget_;
};

TEST_F(GeneratedSystemFolderTest, ConvertsEverySettingsFileByItsRules) {
    ASSERT_EQ(run(), ProcedureResult::True) << log_.result().toStdString();

    // System settings: the main file, a numbered one, a branch's and one of letters.
    const QString cfg = n("system\\SysCfg.ini");
    EXPECT_TRUE(converted("system\\SysCfg.ini"));
    EXPECT_EQ(value(cfg, "SYSTEM", "SystemName"), "＠harbel-Velmor(Branchnet賃貸版)");
    EXPECT_EQ(value(cfg, "SYSTEM", "ProgramName"), "賃貸営業支援システム");
    EXPECT_EQ(value(cfg, "Option", "MailMax"), "300");
    EXPECT_EQ(value(cfg, "Option", "Startup"), "0");
    EXPECT_EQ(value(cfg, "Option", "NewOption"), "1");
    // Paths inside the installation must name the new folder, as here and for upload_hp.bat below,
    // while an outside path such as "C:\Tools\ftp.exe" must appear unchanged.
    EXPECT_EQ(value(cfg, "Option", "BackUpName"), n("db\\backup\\daily"));
    EXPECT_EQ(value(cfg, "Option", "MastSortItem0"), "物件番号,賃料,間取");
    EXPECT_EQ(value(cfg, "Option", "MastSortItem1"), "物件番号,賃料");
    EXPECT_EQ(value(cfg, "Option", "MastSortItem3"), "物件番号,賃料");
    EXPECT_EQ(value(cfg, "Option", "EstPrintSortItem2"), "物件番号,賃料");
    EXPECT_EQ(value(cfg, "Upload", "UseFtpClient"), "0");
    EXPECT_EQ(value(cfg, "Upload", "OuterFtpCmdHp"), n("temp\\ftp\\upload_hp.bat"));
    EXPECT_EQ(value(cfg, "Upload", "OuterFtpCmdPm"), "C:\\Tools\\ftp.exe");
    // An empty value means that the key is there with nothing in it. An absent key reads as
    // kMissing, as checked for NotCarried below, so the two cases are told apart.
    EXPECT_EQ(value(cfg, "Printer", "Company"), "");
    EXPECT_EQ(value(cfg, "Printer", "Tel"), "");
    EXPECT_EQ(value(cfg, "Printer", "Fax"), "03-1234-5678");
    EXPECT_EQ(value(cfg, "Printer", "Member5"), "");
    EXPECT_EQ(value(cfg, "Printer", "Logo"), "logo.png");
    EXPECT_EQ(value(cfg, "Ver7", "Theme"), "standard");
    EXPECT_EQ(value(cfg, "Custom", "NotCarried"), kMissing);
    // The folder itself must exist, not just the setting that points below it.
    EXPECT_TRUE(fs::folderExists(n("db\\backup")));

    const QString cfg01 = n("system\\syscfg01.ini");
    EXPECT_EQ(value(cfg01, "Option", "MailMax"), "300");
    EXPECT_EQ(value(cfg01, "Option", "BackUpName"), n("db\\backup"));
    EXPECT_EQ(value(cfg01, "Ver7", "Theme"), "standard");
    const QString cfg03 = n("system\\syscfg03.ini");
    // This file comes from b_system but is expected in the plain system folder, like the branch
    // files of the other data folders.
    EXPECT_TRUE(converted("b_system\\syscfg03.ini"));
    EXPECT_EQ(value(cfg03, "Option", "MailMax"), "100");
    EXPECT_EQ(value(cfg03, "Option", "MastSortItem0"), "賃料,坪賃料単価");
    EXPECT_EQ(value(cfg03, "Option", "MastSortItem2"), "物件番号,賃料");
    EXPECT_EQ(value(cfg03, "Option", "DBDelSortItem3"), "");
    EXPECT_EQ(value(cfg03, "Upload", "OuterFtpCmdHpsort"), n("temp\\ftp\\sort.bat"));
    for (const char* key : {"Company", "Tel", "Fax", "URL", "Email", "Member2"})
        EXPECT_EQ(value(cfg03, "Printer", key), "") << key;
    EXPECT_EQ(value(cfg03, "Printer", "Member4"), "（社）全国賃貸協会会員");
    EXPECT_EQ(value(cfg03, "INDEX", "Start"), "1");
    const QString cfg04 = n("system\\syscfg04.ini");
    EXPECT_EQ(value(cfg04, "Option", "MailMax"), "100");
    // A backup folder on another drive must not be moved into the new installation.
    EXPECT_EQ(value(cfg04, "Option", "BackUpName"), "D:\\backup");
    // Neither a three-digit number nor a settings file in a subfolder may be carried over.
    EXPECT_FALSE(fs::fileExists(n("system\\syscfg123.ini")));
    EXPECT_FALSE(fs::fileExists(n("system\\old\\syscfg.ini")));

    // System data.
    const QString dat = n("system\\sysdat.ini");
    EXPECT_EQ(value(dat, "Unit", "ExciseTax"), "1.08");
    EXPECT_EQ(value(dat, "Unit", "Area"), "㎡");
    // The number in the key returns in the text: 1 gives 外観1 and 28 gives 外観28. Key 6 of the k
    // series exists but is empty, whereas number 0 must have no key at all.
    EXPECT_EQ(value(dat, "DefaultEasyComment", "ImageDef_k_1"), "外観1");
    EXPECT_EQ(value(dat, "DefaultEasyComment", "ImageDef_z_5"), "外観5");
    EXPECT_EQ(value(dat, "DefaultEasyComment", "ImageDef_p_28"), "外観28");
    EXPECT_EQ(value(dat, "DefaultEasyComment", "ImageDef_k_6"), "");
    EXPECT_EQ(value(dat, "DefaultEasyComment", "ImageDef_k_0"), kMissing);
    EXPECT_EQ(value(dat, "OutPutCSV", "RegulationsFile_T_取扱物件"), n("system\\output\\bukken.set"));
    EXPECT_EQ(value(dat, "CsvOutPutFolder", "CsvOutFld"), n("output"));
    EXPECT_EQ(value(dat, "ReinsFolder", "ReFld"), n("reins"));
    EXPECT_EQ(value(dat, "CsvGetFolder", "CsvGetFld"), "D:\\csv");
    // The folder prefix stays in this stored path; only the root in front of it is exchanged.
    EXPECT_EQ(value(dat, "FileManageFolder", "AgentFileManager"), n("b_agent"));
    // The mark of an earlier edition is carried along and does not replace the stamp of this run.
    EXPECT_EQ(value(dat, "Edition", "Version_C6Vmr"), "OK");
    EXPECT_EQ(value(dat, "Ver7Only", "Flag"), "1");
    const QString dat02 = n("system\\sysdat02.ini");
    EXPECT_EQ(value(dat02, "Unit", "ExciseTax"), "1.050");
    EXPECT_EQ(value(dat02, "Window", "Left"), "40");
    EXPECT_EQ(value(dat02, "Ver7Only", "Flag"), "1");
    EXPECT_EQ(value(dat02, "NotCarried", "Key"), kMissing);
    EXPECT_EQ(value(dat02, "OutPutCSV", "RegulationsFile_元付業者マスタ"), n("system\\output\\agent.set3"));
    // Unlike the preset on the line above, this one must still name the old installation, so
    // exchanging the old root everywhere in the file would fail here.
    EXPECT_EQ(value(dat02, "OutPutCSV", "RegulationsFile_客付業者マスタ"), o("output\\meijin.set"));
    EXPECT_EQ(value(dat02, "CsvGetFolder", "CsvGetFld"), n("b_reins\\get"));
    EXPECT_EQ(value(dat02, "DefaultEasyComment", "ImageDef_p_27"), "周辺");
    EXPECT_EQ(value(dat02, "DefaultEasyComment", "ImageDef_z_9"), kMissing);
    // Compared as a raw line because the blank after the equals sign belongs to the expected text.
    EXPECT_TRUE(settings::lines(n("system\\sysdat1.ini"), "Unit").contains("ExciseTax= 1.05"));
    // Of the presets the data files name, only the one kept outside both installations is handed on.
    EXPECT_EQ(log_.log().count("【INFO】[cZelkFileConvertCore.DoCsvOutput"), 1);
    // The step that would convert the presets is a stub here, so the handed-on preset may show in
    // the log but must leave no failure in the result.
    EXPECT_FALSE(log_.result().contains("DoCsvOutput"));

    // Web page, information and step mail: of two old files for one target, the first converts.
    const bool mainHp = converted("system\\syshp.ini");
    // Exactly one of the two may be converted. Which one is left open, so the expected values
    // below depend on the winner: NewID is empty if the main file won and "B" if the branch file
    // did.
    EXPECT_NE(mainHp, converted("b_system\\syshp.ini"));
    EXPECT_EQ(value(n("system\\syshp.ini"), "Homepage", "NewID"), mainHp ? "" : "B");
    EXPECT_EQ(value(n("system\\syshp.ini"), "Kyojyu", "ToulistFont"), mainHp ? "ＭＳ Ｐゴシック" : "");
    const bool mainInf = converted("system\\sysinf.ini");
    EXPECT_NE(mainInf, converted("b_system\\sysinf.ini"));
    EXPECT_EQ(value(n("system\\sysinf.ini"), "IMAGE", "AgentSelect2_0u"), mainInf ? "9" : "24");
    // The two sources contain different keys, so each branch checks keys of its own winner.
    if (mainInf) {
        EXPECT_EQ(value(n("system\\sysinf.ini"), "IMAGE", "AgentSelect4_3d"), "14");
        EXPECT_EQ(value(n("system\\sysinf.ini"), "IMAGE", "AgentSelect9_7"), "999");
    } else {
        EXPECT_EQ(value(n("system\\sysinf.ini"), "IMAGE", "AgentSelect9_0"), "3");
    }
    // Must be gone whichever source was converted.
    EXPECT_EQ(value(n("system\\sysinf.ini"), "C6VMR", "BUG252"), kMissing);
    EXPECT_EQ(value(n("system\\sysstep.ini"), "Property", "SendHour"),
              converted("system\\sysstep.ini") ? "10" : "8");

    // Further INI files.
    EXPECT_EQ(value(n("system\\suzukisysenv.ini"), "MAP", "エリア"), "MAPPLE");
    EXPECT_EQ(value(n("system\\satosysenv.ini"), "MAP", "エリア"), "");
    EXPECT_EQ(value(n("system\\sub\\tanakasysenv.ini"), "MAP", "エリア"), "");
    EXPECT_EQ(value(n("system\\satosysenv.ini"), "MAP_SV", "Server"), "map-sv");
    EXPECT_EQ(value(n("system\\yamadasysenv.ini"), "Mailer", "Smtp"), "smtp2.example.jp");
    EXPECT_EQ(value(n("system\\usr01sysmail.ini"), "MailSend", "Retry"), "5");
    EXPECT_EQ(value(n("system\\sub\\windat.ini"), "WINDOW", "Left"), "10");
    EXPECT_EQ(value(n("system\\systax.ini"), "PakingTax", "Rate"),
              converted("system\\systax.ini") ? "8" : "10");
    EXPECT_EQ(value(n("system\\systax.ini"), "Default", "Created"), "mkinstall");
    // Only the beginning is compared, because the conversion may add lines after the old content.
    // Both the folder and the file lose their prefix: "b_system\b_sysexp2.ini" becomes
    // "system\sysexp2.ini".
    EXPECT_TRUE(
        fs::readFile(n("system\\sysexp2.ini")).startsWith(fs::readFile(o("b_system\\b_sysexp2.ini"))));
    EXPECT_TRUE(fs::readFile(n("system\\sysexp1.ini")).startsWith(fs::readFile(o("system\\sysexp1.ini"))));
    // A name without a number and a file in a subfolder are not taken.
    EXPECT_FALSE(fs::fileExists(n("system\\sysexp.ini")));
    EXPECT_FALSE(fs::fileExists(n("system\\sub\\sysexp3.ini")));

    // Search conditions.
    struct Condition {
        const char* target;
        // Compared as text with the txtChikunensu entry of the Items section.
        const char* years;
    };
    // The file b5.ini appears in find with "3" and in find3 with "1", so a conversion that mixed
    // up the numbered folders would be noticed.
    for (const Condition& c :
         {Condition{"system\\find\\b3.ini", "0"}, Condition{"system\\find\\b4.ini", "2"},
          Condition{"system\\find\\1.ini", "1"}, Condition{"system\\find2\\b10.ini", "0"},
          Condition{"system\\fixedkey\\5.ini", "1"}, Condition{"system\\schedul\\c1.ini", "0"},
          Condition{"system\\find\\b5.ini", "3"}, Condition{"system\\find3\\B5.ini", "1"},
          Condition{"system\\find\\b7.ini", "0"}, Condition{"system\\fixedkey\\6.ini", "1"},
          Condition{"system\\schedul2\\c2.ini", "1"}, Condition{"system\\schedul\\c3.ini", "2"}})
        EXPECT_EQ(value(n(c.target), "Items", "txtChikunensu"), c.years) << c.target;
    // The names allowed differ by folder: fixedkey takes 5.ini but not b1.ini, schedul takes
    // c1.ini but not 1.ini, and find needs a number, so x.ini is refused.
    for (const char* missing : {"system\\schedul\\1.ini", "system\\fixedkey\\b1.ini", "system\\find\\x.ini"})
        EXPECT_FALSE(fs::fileExists(n(missing))) << missing;
    EXPECT_TRUE(settings::stamped(n("system\\find\\9.ini")));

    // Copied unchanged.
    for (const char* same :
         {"system\\WinPos.xml", "system\\user1WinPos.xml", "system\\GoPanoConfig.xml",
          "system\\GoPanoImgDir.txt", "system\\MappleWindow.xml", "system\\sub\\MapConfig.xml",
          "system\\SysMailCfg.ini", "system\\b_SysMailCfg.ini", "system\\SearchFormState.xml",
          "b_system\\SearchFormState.xml"})
        EXPECT_EQ(fs::readFile(n(same)), fs::readFile(o(same))) << same;
    // Copying from b_system is not general: its search form state was copied above, its window
    // positions must not be.
    EXPECT_FALSE(fs::fileExists(n("b_system\\WinPos.xml")));

    // Every converted settings file carries the stamp; the copies do not.
    int converted = 0;
    for (const cGroupItemPtr& folder : *processedTarget_) {
        for (const cSubItemPtr& file : folder->cSubItems()) {
            // Entries left alone have no new text to check and do not count towards the total.
            if (file->Action() != 1) continue;
            const bool copied = !file->Name().endsWith(".ini", Qt::CaseInsensitive) ||
                                file->Name().contains("SysMailCfg", Qt::CaseInsensitive);
            // Equality checks both directions: a converted file without a stamp fails, and so does
            // a copy that has one. Files that stampedAtRunEnd names are expected to carry none
            // yet, because this test does not call markRunDone.
            EXPECT_EQ(settings::stamped(file->Name()),
                      !copied && !settings::stampedAtRunEnd(new_, file->Name()))
                << file->Name().toStdString();
            ++converted;
        }
    }
    // Keeps the loop from passing on a nearly empty list.
    EXPECT_GT(converted, 40);
}

TEST_F(GeneratedSystemFolderTest, ASecondRunLeavesEveryFileAsItWas) {
    ASSERT_EQ(run(), ProcedureResult::True) << log_.result().toStdString();
    // Must come before the snapshot, so that what it writes is part of the state to be preserved.
    settings::markRunDone(new_);
    const QMap<QString, QByteArray> before = snapshot();
    ASSERT_EQ(run(), ProcedureResult::True) << log_.result().toStdString();
    const QMap<QString, QByteArray> after = snapshot();
    // Fatal and ahead of the values, so a file that was added or lost is reported as such and not
    // as a difference in content.
    ASSERT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    // The second run put new lists in place, so these entries belong to it alone.
    for (const cGroupItemPtr& folder : *processedTarget_)
        for (const cSubItemPtr& file : folder->cSubItems())
            EXPECT_EQ(file->Action(), 0) << file->Name().toStdString();
}

}  // namespace
