#include "fileconv/cZelkFileConvertCore.h"
#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "services/cFileUtilities.h"
#include "services/mShlwVB.h"
#include "tests/app/GeneratedPairWizardFixture.h"
#include "tools/mkinstall/OldLayoutFiles.h"

#include <QMap>

namespace {

// The whole wizard over a generated pair with three branches, the system folder's settings files,
// presets and grid layouts included.
class SystemFolderEndToEndTest : public GeneratedPairWizardFixture {
protected:
    // The system folder's sequence exists once the core answers its key itself.
    static bool systemFolderBuilt() {
        cZelkFileConvertCore core;
        core.setConvertEdition(2);
        return core.DoSystem() != ProcedureResult::Missing;
    }

    QString newFile(const QString& relative) const { return root_.windows() + "new\\" + relative; }
    static bool stamped(const QString& file) {
        return profile::getString(file, "Edition", "Version_C7Vmr") == QStringLiteral("OK");
    }
    // The new installation's files outside its databases, which every run converts again.
    QMap<QString, QByteArray> settingsSnapshot() const {
        QMap<QString, QByteArray> files;
        cGroupItemsPtr list;
        cFileUtilities().ListFolderTree(root_.windows() + "new", list, QString());
        for (const cGroupItemPtr& folder : *list) {
            if (folder->Name().contains("\\db", Qt::CaseInsensitive)) continue;
            for (const cSubItemPtr& file : folder->cSubItems()) {
                // The run's own log beside the program grows with every run.
                if (FindPathName(file->Name(), false) == RemoveBackslash(root_.windows() + "new") &&
                    file->Name().endsWith(".log", Qt::CaseInsensitive))
                    continue;
                files.insert(file->Name(), fs::readFile(file->Name()));
            }
        }
        return files;
    }
};

TEST_F(SystemFolderEndToEndTest, SettingsPresetsAndGridLayoutsAreConvertedOnce) {
    if (!systemFolderBuilt()) GTEST_SKIP() << "the system folder's sequence is not built in this tree";
    runWizard();
    // Every old settings file of the system folder has a stamped counterpart.
    const QString oldRoot = root_.windows() + "old\\";
    const QStringList kNotSelected = {"system\\syscfg123.ini", "system\\old\\syscfg.ini",
                                      "system\\sysexp.ini",    "system\\sub\\sysexp3.ini",
                                      "system\\find\\x.ini",   "system\\fixedkey\\b1.ini",
                                      "system\\schedul\\1.ini"};
    cGroupItemsPtr old;
    cFileUtilities().ListFolderTree(root_.windows() + "old\\system", old, QString());
    for (const cGroupItemPtr& folder : *old)
        for (const cSubItemPtr& file : folder->cSubItems()) {
            const QString name = StripPath(file->Name()).toLower();
            if (!name.endsWith(".ini") || name.contains("syscol")) continue;
            // Copied unchanged, or named so that no conversion selects it.
            if (name.endsWith("sysmailcfg.ini") || kNotSelected.contains(file->Name().mid(oldRoot.size())))
                continue;
            const QString relative = file->Name().mid(QString(root_.windows() + "old\\").size());
            EXPECT_TRUE(stamped(newFile(relative))) << relative.toStdString();
        }
    for (const QString& preset :
         QStringList{"system\\output\\bukken.set", "system\\output\\kokyaku.set1", "output\\meijin.set",
                     "output\\branch.set", "system\\output\\Bukken2.SET"})
        EXPECT_TRUE(stamped(newFile(preset))) << preset.toStdString();
    EXPECT_TRUE(stamped(OldLayoutFiles::outsidePreset(root_.windows() + "old\\")));
    for (const QString& gridFile :
         QStringList{"SysGridB0.ini", "SysGridUB0.ini", "SysGridGB.ini", "suzukiSysGridUB0.ini"})
        EXPECT_TRUE(stamped(newFile("System\\" + gridFile))) << gridFile.toStdString();
    const QStringList order = profile::getSection(newFile("System\\suzukiSysGridUB0.ini"), "Bukken-Order");
    EXPECT_EQ(order.mid(0, 4), QStringList({"賃料=1", "物件番号=2", "駅名=3", "間取=4"}));
    EXPECT_FALSE(
        profile::getSection(newFile("System\\SysGridB0.ini"), "Bukken-Order").join(",").contains("写真1"));

    const QMap<QString, QByteArray> first = settingsSnapshot();
    runWizard();
    const QMap<QString, QByteArray> second = settingsSnapshot();
    EXPECT_EQ(second.keys(), first.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_EQ(second.value(it.key()), it.value()) << it.key().toStdString();
}

}  // namespace
