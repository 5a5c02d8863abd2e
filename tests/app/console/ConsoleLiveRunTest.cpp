/*
 * Runs the test console with real conversion code over an old and a new installation generated for
 * each test, then compares what arrived in the new one with the old. SetUp() makes the pair,
 * points the program at the new folder and scans the old one. A test then picks a key list, ticks
 * keys and starts the conversion from the menu.
 */
#include "platform/jet/DbEngine.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/console/ConsoleFixture.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <QDirIterator>

namespace {

// The console with the live profile, the program's own cores and database set over a generated pair.
class ConsoleLiveRunTest : public ConsoleFixture {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        // Has to follow the base SetUp(), which installs the fake cores; clearing the factory
        // brings the program's own back.
        SetConvertFactory(std::nullopt);
        GeneratorOptions options;
        options.oldFolder = root_.windows() + "old";
        options.newFolder = root_.windows() + "new";
        InstallationGenerator::run(options);
        // Set before the console opens and scans, so that both work with the generated new
        // installation and not the fixture's program folder.
        SetProgramFolder(options.newFolder);
        open();
        scan(options.oldFolder);
        ASSERT_NE(console_->scannedFiles(), nullptr);
    }

    static long rows(const QString& database, const QString& password, const QString& table) {
        jet::Database db = jet::OpenDatabase(database, ";pwd=" + password);
        jet::Recordset rs = db.OpenRecordset("SELECT COUNT(*) AS N FROM [" + table + "]");
        const long count = rs.Fields("N").Value().toLongLong();
        rs.Close();
        db.Close();
        return count;
    }
    // The result text as the box gives it back: a closing line break is added unless the text is
    // empty, and CR LF becomes LF. "a\r\nb" turns into "a\nb\n".
    QString shownResultText() const {
        QString text = ResultText().Text();
        if (!text.isEmpty()) text += "\r\n";
        return text.replace("\r\n", "\n");
    }
    // The files below an old folder, relative to it.
    QStringList filesBelow(const QString& relative) const {
        QStringList files;
        // The cut below removes this folder and the slash after it, so a file in a subfolder keeps
        // its relative path.
        const QString folder = root_.native() + "/" + relative;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next().mid(folder.size() + 1);
        files.sort();
        return files;
    }

    TempDir root_;
};

TEST_F(ConsoleLiveRunTest, TickedTableKeysConvertTheirTables) {
    const QString oldMain = root_.windows() + "old\\db\\C6VmrDB.mdb";
    const QString newMain = root_.windows() + "new\\db\\C7VmrDB.mdb";
    choose("mnuListDatabase");
    tickOnly({"種目マスタ", "沿線マスタ"});
    choose("mnuFileConvert");
    EXPECT_TRUE(box_->boxes.isEmpty()) << box_->prompts().join(" / ").toStdString();
    const long lines = rows(oldMain, "k8rt2wq7zm", "沿線マスタ");
    // Without this, two empty tables would pass as a successful conversion.
    EXPECT_GT(lines, 0);
    EXPECT_EQ(rows(newMain, "n3jd8pv6tb", "沿線マスタ"), lines);
    EXPECT_EQ(rows(newMain, "n3jd8pv6tb", "種目マスタ"), rows(oldMain, "k8rt2wq7zm", "種目マスタ"));
    EXPECT_EQ(resultBox(), shownResultText());
    EXPECT_TRUE(console_->isEnabled());
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(ConsoleLiveRunTest, TickedFolderKeysCopyTheirFolders) {
    choose("mnuListSystemFile");
    tickOnly({"agent", "icon"});
    choose("mnuFileConvert");
    EXPECT_TRUE(box_->boxes.isEmpty()) << box_->prompts().join(" / ").toStdString();
    // The old folder is b_agent, the new one agent, while the key is "agent".
    const QStringList agents = filesBelow("old/b_agent");
    ASSERT_FALSE(agents.isEmpty());
    for (const QString& file : agents)
        EXPECT_TRUE(QFileInfo::exists(root_.native() + "/new/agent/" + file)) << file.toStdString();
    // The icon folder leaves out its icon library and the thumbnail cache.
    const QStringList icons = filesBelow("old/icon");
    ASSERT_FALSE(icons.isEmpty());
    for (const QString& file : icons) {
        const bool left = file == "cc_iclib.dll" || file == "Thumbs.db";
        EXPECT_EQ(QFileInfo::exists(root_.native() + "/new/icon/" + file), !left) << file.toStdString();
    }
    EXPECT_EQ(resultBox(), shownResultText());
    EXPECT_TRUE(console_->isEnabled());
}

TEST_F(ConsoleLiveRunTest, FolderWithoutDatabasesFailsToOpenAndTheConsoleRecovers) {
    TempDir empty;
    // Gives the folder something to scan, but no database to open.
    makeFile(empty, "system/syscfg.ini", 5);
    scan(empty.windows().chopped(1));
    choose("mnuListDatabase");
    choose("mnuFileConvert");
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, "データベースが開けません。");
    EXPECT_TRUE(console_->isEnabled());
    EXPECT_EQ(progressWindow(), nullptr);
    // No wait cursor may remain after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(resultBox().isEmpty());
    EXPECT_TRUE(logText().contains("[cDbCommon.OpenDb]"));
}

}  // namespace
