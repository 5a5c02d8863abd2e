/*
 * Generates a pair of installations for each test and lets the core convert its list layouts and
 * CSV output presets, then reads the results back from disk. A fresh core and fresh processed
 * lists are wired for each conversion, so a repeated run can recognise finished files only by what
 * is stored on disk. One preset lies apart from the program folder; it is handed to the core by
 * its own path and has its folder added to the snapshots. The tests look at the stamps and column
 * order after one run, and at unchanged bytes after further ones.
 */
#include "fileconv/cZelkFileConvertCore.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/jet/DbEngine.h"
#include "platform/profile/PrivateProfile.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/mShlwVB.h"
#include "tests/db/PrintQString.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/InstallationGenerator.h"
#include "tools/mkinstall/OldLayoutFiles.h"

#include <gtest/gtest.h>
#include <QMap>

namespace {

// The presets and list layouts of a generated pair with three branches, converted by the core as the
// system folder's steps convert them.
class GeneratedLayoutsTest : public ::testing::Test {
protected:
    // Runs before each test, so the tests do not see each other's conversions. The scan covers the
    // whole old tree without a filter, and a failed scan ends the test before its body starts.
    void SetUp() override {
        GeneratorOptions options;
        options.oldFolder = temp_.windows() + "old";
        options.newFolder = temp_.windows() + "new";
        options.branches = 3;
        InstallationGenerator::run(options);
        oldFolder_ = options.oldFolder;
        newFolder_ = options.newFolder;
        SetProgramFolder(newFolder_);
        cFileUtilities utilities;
        ASSERT_TRUE(utilities.ListFolderTree(oldFolder_, scanned_, QString()));
    }
    void TearDown() override { SetProgramFolder(QString()); }

    // One run: a fresh core and processed lists, as the driver wires them.
    void convert(bool force) {
        // Both databases are opened anew for each conversion and closed at its end, so that
        // repeated calls do not pile up connections to the same files.
        jet::Database oldDb = jet::OpenDatabase(oldFolder_ + "\\" + Conventions::oldMainDatabase(),
                                                ";pwd=" + Conventions::oldPassword());
        jet::Database newDb = jet::OpenDatabase(newFolder_ + "\\" + Conventions::newMainDatabase(),
                                                ";pwd=" + Conventions::newPassword());
        cZelkFileConvertCore core;
        core.setOldDatabase(oldDb);
        core.setNewDatabase(newDb);
        core.setOldApplicationFiles(scanned_);
        core.setProcessedSourceFiles(std::make_shared<cGroupItems>());
        core.setProcessedTargetFiles(std::make_shared<cGroupItems>());
        core.setOldApplicationPath(oldFolder_);
        core.setConvertEdition(2);
        // stamped() reads the key "Version_C7Vmr", so the mark here and the key there must be
        // changed together.
        core.setVersionMark("C7Vmr");
        core.setForceOverride(force);
        core.InitPropertySql();
        // A failed ASSERT leaves convert() only and the calling test goes on, so a failure here
        // can be followed by failures that merely result from it. The first message in the output
        // is the one to read.
        ASSERT_EQ(core.DoSysCol(), ProcedureResult::True) << log_.result().toStdString();
        // The outside preset is converted first, by its path; the call without a path follows.
        ASSERT_EQ(core.DoCsvOutput(outside()), ProcedureResult::True) << log_.result().toStdString();
        ASSERT_EQ(core.DoCsvOutput(QString()), ProcedureResult::True) << log_.result().toStdString();
        oldDb.Close();
        newDb.Close();
    }
    // The helper takes the old folder with its closing backslash, which oldFolder_ does not carry.
    QString outside() const { return OldLayoutFiles::outsidePreset(oldFolder_ + "\\"); }
    QString newFile(const QString& relative) const { return newFolder_ + "\\" + relative; }

    // Every file below the program folder and the outside preset's folder, with its bytes.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        // FindPathName yields the folder that holds the outside preset. The keys are full paths,
        // so files of the two roots with the same relative name stay apart. Times are not
        // recorded, only bytes.
        for (const QString& root : {newFolder_, FindPathName(outside(), false)}) {
            cGroupItemsPtr list;
            cFileUtilities().ListFolderTree(root, list, QString());
            for (const cGroupItemPtr& folder : *list)
                for (const cSubItemPtr& file : folder->cSubItems())
                    files.insert(file->Name(), fs::readFile(file->Name()));
        }
        return files;
    }
    static bool stamped(const QString& file) {
        return profile::getString(file, "Edition", "Version_C7Vmr") == QStringLiteral("OK");
    }

    TempDir temp_;
    // Built from temp_, which must therefore stay declared above it.
    LogCapture log_{temp_.windows()};
    QString oldFolder_;
    QString newFolder_;
    cGroupItemsPtr scanned_;
};

TEST_F(GeneratedLayoutsTest, EveryPresetAndGridFileIsConvertedOnceAndStamped) {
    convert(false);
    // The names vary the number after the extension, the case of the extension and the folder,
    // including a subfolder of output, so that a narrower search for presets would miss one and
    // fail.
    const QStringList presets = {
        "system\\output\\bukken.set",  "system\\output\\kokyaku.set1",  "system\\output\\sent.set2",
        "system\\output\\agent.set3",  "system\\output\\agent.set4",    "output\\meijin.set",
        "system\\output\\Bukken2.SET", "system\\output\\kokyaku2.set1", "output\\branch.set",
        "output\\sent.set2",           "output\\sub\\agents.set3",      "output\\agents.Set4"};
    for (const QString& preset : presets) EXPECT_TRUE(stamped(newFile(preset))) << preset.toStdString();
    EXPECT_TRUE(stamped(outside()));
    EXPECT_TRUE(fs::fileExists(OldLayoutFiles::outsidePresetBackup(oldFolder_ + "\\")));

    // These lie in the system folder in the shared and the user-named form, for example
    // "SysGridB1.ini" beside "yamadaSysGridB1.ini"; both forms must be stamped.
    const QStringList grids = {"SysGridB0.ini",       "SysGridUB0.ini",      "SysGridB1.ini",
                               "SysGridUB1.ini",      "SysGridB2.ini",       "SysGridUB2.ini",
                               "SysGridB3.ini",       "SysGridTB0.ini",      "SysGridTB1.ini",
                               "SysGridTB2.ini",      "SysGridGB.ini",       "yamadaSysGridB1.ini",
                               "suzukiSysGridB0.ini", "suzukiSysGridUB0.ini"};
    for (const QString& grid : grids) EXPECT_TRUE(stamped(newFile("System\\" + grid))) << grid.toStdString();
    // Each symbol completes a file name: "BM" gives "system\syscolBM.ini".
    for (const char* symbol : {"BM", "C", "CL", "CM", "D", "G", "ML", "R", "RE", "S", "SI", "T0", "T1", "T2"})
        EXPECT_TRUE(stamped(newFile(QStringLiteral("system\\syscol%1.ini").arg(QString::fromUtf8(symbol)))))
            << symbol;

    // The user's own layout: rent first, the hidden name nowhere before the columns it lacked, the
    // narrowed floor plan at width 0; the picture columns are gone.
    const QString user = newFile("System\\suzukiSysGridUB0.ini");
    // The number after the equals sign is the column's position. Only the first four entries are
    // compared, so columns added further back do not disturb the check.
    const QStringList order = profile::getSection(user, "Bukken-Order");
    EXPECT_EQ(order.mid(0, 4), QStringList({"賃料=1", "物件番号=2", "駅名=3", "間取=4"}));
    EXPECT_EQ(profile::getString(user, "Bukken-Width", "間取"), "0");
    EXPECT_EQ(profile::getString(user, "Bukken-Width", "賃料"), "800");
    // The shared layout serves as the counterpart: it must start with 物件番号 and not with the rent,
    // which shows that the user's order did not spill over into it.
    const QString standard = newFile("System\\SysGridB0.ini");
    const QStringList standardOrder = profile::getSection(standard, "Bukken-Order");
    EXPECT_EQ(standardOrder.mid(0, 3), QStringList({"物件番号=1", "物件名=2", "賃料=3"}));
    // Joining the entries turns this into a text search, so the name is found whatever position
    // number follows it.
    EXPECT_FALSE(profile::getSection(standard, "Bukken-Order").join(",").contains("写真1"));
    EXPECT_FALSE(profile::getSection(standard, "Bukken-Order").join(",").contains("エリア番号"));
}

TEST_F(GeneratedLayoutsTest, ASecondRunChangesNoByte) {
    convert(false);
    const QMap<QString, QByteArray> first = snapshot();
    convert(false);
    EXPECT_EQ(snapshot(), first);
    // Forced, the outside preset and its backup still stay as they are.
    const QByteArray preset = fs::readFile(outside());
    // Read after two unforced runs, so the forced run is compared with a preset that is already
    // converted. Other files may change under force and are not compared.
    const QByteArray backup = fs::readFile(OldLayoutFiles::outsidePresetBackup(oldFolder_ + "\\"));
    convert(true);
    EXPECT_EQ(fs::readFile(outside()), preset);
    EXPECT_EQ(fs::readFile(OldLayoutFiles::outsidePresetBackup(oldFolder_ + "\\")), backup);
}

}  // namespace
