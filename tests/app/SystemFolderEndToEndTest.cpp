#include "fileconv/CsvPresetQueries.h"
#include "fileconv/cZelkFileConvertCore.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "platform/profile/PrivateProfile.h"
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "services/cFileUtilities.h"
#include "services/mShlwVB.h"
#include "tests/app/GeneratedPairWizardFixture.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/OldLayoutFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>

namespace {

// The whole wizard over a generated pair with three branches, the system folder's settings files,
// presets and grid layouts included.
class SystemFolderEndToEndTest : public GeneratedPairWizardFixture {
protected:
    // The column names at a converted preset's positions in the new field list of its kind; the
    // negative ones and meijin.set's image paths as they are.
    QStringList columnNames(const QString& preset) const {
        const qint32 kind = cZelkFileConvertCore::PresetKind(preset);
        jet::Database db =
            jet::OpenDatabase(newFile(Conventions::newMainDatabase()), ";pwd=" + Conventions::newPassword());
        const QStringList names =
            db.QueryFieldNames(CsvPresetQueries::NewQuery(kind, CsvPresetQueries::PropertySql()));
        db.Close();
        QStringList columns;
        for (int n = 1; n <= profile::getInt(preset, "SetCount", "Count", 0); ++n) {
            const int position = profile::getInt(preset, "Fields", QStringLiteral("Field%1").arg(n), -1);
            columns << (position < 0 || position >= 300 ? QString::number(position) : names.value(position));
        }
        return columns;
    }
    // Every file below a folder with its bytes and last-write time.
    static QMap<QString, QByteArray> record(const QString& windowsFolder) {
        QMap<QString, QByteArray> files;
        const QString native = fs::toNative(windowsFolder);
        QDirIterator it(native, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files[path.mid(native.size())] =
                file.readAll() + QByteArray::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
        }
        return files;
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
    const QString outside = OldLayoutFiles::outsidePreset(root_.windows() + "old\\");
    EXPECT_TRUE(stamped(outside));
    // The old lists hold some columns elsewhere: each preset names the same columns as before.
    EXPECT_EQ(columnNames(newFile("system\\output\\bukken.set")), QStringList({"物件番号", "沿線", "賃料"}));
    EXPECT_EQ(columnNames(newFile("system\\output\\kokyaku.set1")),
              QStringList({"顧客番号", "氏名", "Fax", "-1"}));
    EXPECT_EQ(columnNames(newFile("output\\meijin.set")), QStringList({"物件番号", "タイプ", "300", "305"}));
    EXPECT_EQ(columnNames(outside), QStringList({"顧客番号", "氏名", "Tel"}));
    // The preset changed outside both installations is named, and the values that still name the old
    // installation are listed.
    const QString result = ResultText().Text();
    EXPECT_TRUE(result.contains(
        fs::displayPath(outside) + " をその場でコンバートしました（元のファイル: " +
        fs::displayPath(OldLayoutFiles::outsidePresetBackup(root_.windows() + "old\\")) + "）"))
        << result.toStdString();
    EXPECT_TRUE(result.contains("\r\n  " + fs::displayPath(newFile("system\\sysenv.ini")) +
                                " [ImageFolder] Path=" + fs::displayPath(root_.windows() + "old\\jpeg") +
                                "\r\n"))
        << result.toStdString();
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

// An office converts a copy while its original stays in use: the copy's settings still name presets in
// the original, which the run leaves byte for byte as it was and names as not converted.
TEST_F(SystemFolderEndToEndTest, AConvertedCopyLeavesItsOriginalAlone) {
    ASSERT_EQ(QProcess::execute("cp", {"-a", fs::toNative(root_.windows() + "old"),
                                       fs::toNative(root_.windows() + "copy")}),
              0);
    const QMap<QString, QByteArray> original = record(root_.windows() + "old");
    runWizard(fConvertWizardEx::Incomplete, "copy");
    EXPECT_EQ(record(root_.windows() + "old"), original);
    const QString old = fs::realPath(root_.windows() + "old");
    for (const char* preset :
         {"system\\output\\bukken.set", "system\\output\\kokyaku.set1", "output\\meijin.set"}) {
        const QString line = fs::displayPath(root_.windows() + "old\\" + preset) +
                             " は旧バージョンのフォルダ " + old +
                             " の中にあるため、その場でのコンバートをしませんでした。";
        EXPECT_TRUE(Shortfalls().Lines().contains(line)) << line.toStdString() << "\n"
                                                         << Shortfalls().Lines().join("\n").toStdString();
        EXPECT_TRUE(ResultText().Text().contains(line));
    }
    // The values that still name the original are listed under it, for the office to fix before it
    // removes the original.
    const QString listed = "次の設定は旧バージョンのフォルダ " + old +
                           " を指したままです。旧バージョンのフォルダを削除する前に確認してください。\r\n";
    const QString result = ResultText().Text();
    ASSERT_TRUE(result.contains(listed)) << result.toStdString();
    EXPECT_TRUE(result.mid(result.indexOf(listed))
                    .contains("\r\n  " + fs::displayPath(newFile("system\\sysenv.ini")) +
                              " [ImageFolder] Path=" + fs::displayPath(root_.windows() + "old\\jpeg") +
                              "\r\n"))
        << result.toStdString();
    // The original's daily backup folder is not there yet; the value naming it is listed all the same.
    ASSERT_FALSE(fs::folderExists(root_.windows() + "old\\db\\backup\\daily"));
    EXPECT_TRUE(result.mid(result.indexOf(listed))
                    .contains(" [Option] BackUpName=" +
                              fs::displayText(root_.windows() + "old\\db\\backup\\daily") + "\r\n"))
        << result.toStdString();
    // The copy's own presets are converted into the new installation as ever.
    EXPECT_EQ(columnNames(newFile("system\\output\\bukken.set")), QStringList({"物件番号", "沿線", "賃料"}));
}

// An old folder chosen through a link whose name does not look like an installation folder: the
// settings name it by its real path, and those paths map into the new installation as they would
// had it been chosen by that path.
TEST_F(SystemFolderEndToEndTest, PathsNamingTheRealOldFolderMapWhenItIsChosenThroughALink) {
    ASSERT_TRUE(QFile::link(fs::toNative(root_.windows() + "old"), fs::toNative(root_.windows() + "chosen")));
    runWizard(fConvertWizardEx::Done, "chosen");
    EXPECT_EQ(profile::getString(newFile("system\\SysCfg.ini"), "Option", "BackUpName"),
              newFile("db\\backup\\daily"));
    EXPECT_EQ(profile::getString(newFile("system\\SysCfg.ini"), "Upload", "OuterFtpCmdHp"),
              newFile("temp\\ftp\\upload_hp.bat"));
}

// A system settings or data file that is a link to outside the old installation is not taken: it is
// named as such, and its values steer no grid layout either.
TEST_F(SystemFolderEndToEndTest, SettingsFilesLinkedOutsideSteerNoLayout) {
    const QString outside = root_.native() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    const struct {
        const char* name;
        QByteArray text;
    } linked[] = {
        {"SysCfg.ini", "[Option]\r\nBCodeMode=1\r\nEvaluationFunction=1\r\n[Area]\r\nWalkMode=1\r\n"},
        {"SysDat.ini", "[SrchSetting-0]\r\nForceDisp=1\r\n"}};
    for (const auto& file : linked) {
        const QString path = root_.native() + "/old/system/" + file.name;
        QFile text(outside + "/" + file.name);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(file.text);
        text.close();
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::link(outside + "/" + file.name, path));
    }
    runWizard(fConvertWizardEx::Incomplete);
    const QString result = ResultText().Text();
    for (const auto& file : linked)
        EXPECT_TRUE(result.contains(leftOutEntry("コンバート元の外へのリンクのため取得していません：",
                                                 root_.native() + "/old/system/" + file.name, "\r\n") +
                                    "\r\n"))
            << result.toStdString();
    const QString grid = newFile("System\\SysGridB0.ini");
    EXPECT_EQ(profile::getString(grid, "Bukken-Valid", "物件コード"), "0");
    EXPECT_EQ(profile::getString(grid, "Bukken-Valid", "バス"), "1");
    EXPECT_EQ(profile::getString(grid, "Bukken-Valid", "評価点"), "0");
}

// One order value that is no number passes its layout file over, named, and the run goes on to its
// end: the later settings, the mail and the log folders are converted, and the result says what was left.
TEST_F(SystemFolderEndToEndTest, ABadLayoutValuePassesOnlyThatLayoutOver) {
    const QString layout = root_.windows() + "old\\system\\syscolB1.ini";
    profile::writeString(layout, "Bukken1", "賃料", "abc");
    runWizard(fConvertWizardEx::Incomplete);
    const QString line =
        fs::displayPath(layout) +
        " の [Bukken1] 賃料=abc が並び順の数値ではないため、このファイルはコンバートしませんでした。";
    EXPECT_EQ(Shortfalls().Lines(), QStringList({line}));
    EXPECT_TRUE(ResultText().Text().contains(line));
    EXPECT_FALSE(ResultText().Text().contains("【Err.Number】")) << ResultText().Text().toStdString();
    EXPECT_FALSE(stamped(newFile("System\\SysGridB1.ini")));
    EXPECT_TRUE(stamped(newFile("System\\SysGridB2.ini")));
    EXPECT_TRUE(stamped(newFile("system\\sysenv.ini")));
    EXPECT_TRUE(stamped(newFile("system\\output\\bukken.set")));
    EXPECT_TRUE(fs::fileExists(newFile("log\\c_2000-0401.log")));
    EXPECT_TRUE(fs::folderExists(newFile("mail1\\inbox")));
}

}  // namespace
