#include "platform/fs/Listing.h"
#include "platform/jet/DbEngine.h"
#include "platform/profile/PrivateProfile.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/WizardFixture.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <iostream>

namespace {

// The whole program over a generated pair of installations: the wizard with the live profile, the
// login against the old database and the driver with the conversion core that exists.
class WizardEndToEndTest : public WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        GeneratorOptions options;
        options.oldFolder = root_.windows() + "old";
        options.newFolder = root_.windows() + "new";
        report_ = InstallationGenerator::run(options);
        SetProgramFolder(options.newFolder);
        context_.initializeSettings = mSettings::InitializeSettings;
    }

    static long rows(const QString& database, const QString& password, const QString& table) {
        jet::Database db = jet::OpenDatabase(database, ";pwd=" + password);
        jet::Recordset rs = db.OpenRecordset("SELECT COUNT(*) AS N FROM [" + table + "]");
        const long count = rs.Fields("N").Value().toLongLong();
        rs.Close();
        db.Close();
        return count;
    }

    TempDir root_;
    GeneratorReport report_;
};

TEST_F(WizardEndToEndTest, ConvertsAGeneratedInstallationToTheEnd) {
    open();
    next();
    choose({root_.windows() + "old"});
    next();
    control<QLineEdit>("txtLogin")->setText(report_.adminName);
    control<QLineEdit>("txtPassword")->setText(report_.adminPassword);
    next();
    ASSERT_EQ(wizard_->activePage(), 4) << box_->prompts().join(" / ").toStdString();
    next();
    next();

    ASSERT_EQ(wizard_->activePage(), 6);
    // Done only when every selected key had its procedure; a key passed over is listed, never hidden.
    const QStringList passedOver = Converter->PassedOverKeys();
    // A step of the system folder that is not built yet fails the run through its own error entry.
    const bool stepNotBuilt = ResultText().Text().contains(" は未対応です");
    EXPECT_EQ(wizard_->resultState(), stepNotBuilt           ? fConvertWizardEx::Error
                                      : passedOver.isEmpty() ? fConvertWizardEx::Done
                                                             : fConvertWizardEx::Incomplete)
        << box_->prompts().join(" / ").toStdString();
    for (const QString& key : passedOver)
        EXPECT_TRUE(ResultText().Text().contains(key + " はコンバートする処理がないため"))
            << key.toStdString();
    std::cout << "passed over: " << passedOver.join(",").toStdString() << "\n";
    const QString oldMain = root_.windows() + "old\\db\\C6VmrDB.mdb";
    const QString newMain = root_.windows() + "new\\db\\C7VmrDB.mdb";
    const long lines = rows(oldMain, "k8rt2wq7zm", "沿線マスタ");
    EXPECT_GT(lines, 0);
    EXPECT_EQ(rows(newMain, "n3jd8pv6tb", "沿線マスタ"), lines);
    EXPECT_TRUE(QFileInfo::exists(root_.native() + "/new/db/restore"));
}

// The first run stamps the new system settings file, so the next run is no longer a first conversion
// and does not force overwriting.
TEST_F(WizardEndToEndTest, ASecondRunIsNoLongerAFirstConversion) {
    const QString first = QStringLiteral("初回コンバートです。強制上書きモードで実行します。");
    auto toOptions = [this] {
        open();
        next();
        choose({root_.windows() + "old"});
        next();
        control<QLineEdit>("txtLogin")->setText(report_.adminName);
        control<QLineEdit>("txtPassword")->setText(report_.adminPassword);
        next();
        ASSERT_EQ(wizard_->activePage(), 4) << box_->prompts().join(" / ").toStdString();
    };
    toOptions();
    EXPECT_TRUE(box_->prompts().contains(first));
    EXPECT_TRUE(control<QCheckBox>("chkOverrides")->isChecked());
    next();
    next();
    ASSERT_EQ(wizard_->activePage(), 6);
    wizard_.reset();
    box_->boxes.clear();

    toOptions();
    EXPECT_FALSE(box_->prompts().contains(first)) << box_->prompts().join(" / ").toStdString();
    EXPECT_FALSE(control<QCheckBox>("chkOverrides")->isChecked());
}

// What a real office's old tree may hold and a run cannot convert: names a Windows folder could not
// hold apart, a line feed in a name, a link to a file outside the installation, a data folder that
// cannot be read, a file gone after the scan, a branch's customer table missing from the old database.
// Each is named on the result page and the run ends as not complete; nothing of them reaches the new
// installation, and settings files with lone CRs or a byte-order mark arrive whole.
TEST_F(WizardEndToEndTest, WhatTheRunCannotConvertIsNamedAndTheRunIsIncomplete) {
    const QString old = root_.native() + "/old";
    const auto write = [&](const QString& relative, const QByteArray& bytes) {
        QFile file(old + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("b_agent/Case.txt", "one");
    write("b_agent/case.txt", "two");
    write("b_agent/line\nfeed.txt", "lf");
    write("system/sysenv.ini", "[Mailer]\rSmtp=cr.example.jp\r[MAP]\rUrl=http://cr.example.jp/\r");
    write("system/sysmail.ini",
          "\xEF\xBB\xBF[Parameter]\r\nFooter=" + QStringLiteral("署名").toUtf8() + "\r\n");
    write("../outside.txt", "not the office's");
    ASSERT_TRUE(QDir().mkpath(old + "/work"));
    write("work/notes.txt", "no conversion reads this folder");
    ASSERT_TRUE(QFile::link(root_.native() + "/outside.txt", old + "/b_agent/000099.txt"));
    {
        jet::Database db = jet::OpenDatabase(root_.windows() + "old\\db\\C6VmrDB.mdb", ";pwd=k8rt2wq7zm");
        db.Execute("DROP TABLE [顧客マスタ1]");
        db.Close();
    }
    fs::setReadFolderHook([&](const QString& folder) {
        return folder == old + "/icon" || folder == old + "/work" ? EACCES : 0;
    });
    open();
    next();
    choose({root_.windows() + "old"});
    fs::setReadFolderHook(nullptr);
    ASSERT_TRUE(QFile::remove(old + "/b_agent/000002.txt"));
    next();
    control<QLineEdit>("txtLogin")->setText(report_.adminName);
    control<QLineEdit>("txtPassword")->setText(report_.adminPassword);
    next();
    next();
    next();

    ASSERT_EQ(wizard_->activePage(), 6);
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Incomplete)
        << box_->prompts().join(" / ").toStdString();
    const QString result = control<QPlainTextEdit>("txtConversionResult")->toPlainText();
    for (const QString& line :
         {"大文字と小文字だけが違う名前が同じフォルダにあるため取得していません：" + old +
              "/b_agent/Case.txt",
          "大文字と小文字だけが違う名前が同じフォルダにあるため取得していません：" + old +
              "/b_agent/case.txt",
          "Windows のファイル名にできない名前のため取得していません：" + old + "/b_agent/line\nfeed.txt",
          "コンバート元の外のファイルへのシンボリックリンクのため取得していません：" + old +
              "/b_agent/000099.txt",
          "読み取れないフォルダのため取得していません：" + old + "/icon", "  " + old + "/b_agent/000002.txt",
          QStringLiteral("顧客マスタ1 が旧データベース C6VmrDB.mdb にないため、コンバートしていません。")})
        EXPECT_TRUE(result.contains(line)) << line.toStdString() << "\n" << result.toStdString();
    EXPECT_FALSE(result.contains(old + "/work"));

    const QString agent = root_.native() + "/new/agent";
    for (const char* name : {"Case.txt", "case.txt", "000099.txt"})
        EXPECT_FALSE(QFileInfo::exists(agent + "/" + name)) << name;
    EXPECT_EQ(QDir(agent).entryList(QDir::Files).filter("feed").size(), 0);
    const QString system = root_.windows() + "new\\system\\";
    EXPECT_EQ(profile::getString(system + "sysenv.ini", "MAP", "Url"), "http://cr.example.jp/");
    EXPECT_EQ(profile::getString(system + "sysmail.ini", "Parameter", "Footer"), QStringLiteral("署名"));
}

}  // namespace
