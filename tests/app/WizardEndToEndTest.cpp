#include "platform/jet/DbEngine.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/WizardFixture.h"
#include "tools/mkinstall/InstallationGenerator.h"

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

    // A new wizard, with the old folder chosen and the administrator logged in: the options page.
    void toOptions() {
        open();
        next();
        choose({root_.windows() + "old"});
        next();
        control<QLineEdit>("txtLogin")->setText(report_.adminName);
        control<QLineEdit>("txtPassword")->setText(report_.adminPassword);
        next();
        ASSERT_EQ(wizard_->activePage(), 4) << box_->prompts().join(" / ").toStdString();
    }

    const QString firstConversion_ = QStringLiteral("初回コンバートです。強制上書きモードで実行します。");
    TempDir root_;
    GeneratorReport report_;
};

TEST_F(WizardEndToEndTest, ConvertsAGeneratedInstallationToTheEnd) {
    toOptions();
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
    toOptions();
    EXPECT_TRUE(box_->prompts().contains(firstConversion_));
    EXPECT_TRUE(control<QCheckBox>("chkOverrides")->isChecked());
    next();
    next();
    ASSERT_EQ(wizard_->activePage(), 6);
    wizard_.reset();
    box_->boxes.clear();

    toOptions();
    EXPECT_FALSE(box_->prompts().contains(firstConversion_)) << box_->prompts().join(" / ").toStdString();
    EXPECT_FALSE(control<QCheckBox>("chkOverrides")->isChecked());
}

// A run that fails in the system stage, after the system settings file was converted, leaves the next
// run a first conversion: forced overwriting lets it give what a whole first run gives, and only that
// run, ending done, marks the installation converted.
TEST_F(WizardEndToEndTest, ARunThatFailedLeavesTheNextAFirstConversion) {
    // A folder where the new environment settings file should be: its conversion fails.
    const QString blocked = root_.native() + "/new/system/sysenv.ini";
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkdir(blocked));
    toOptions();
    next();
    next();
    ASSERT_EQ(wizard_->resultState(), fConvertWizardEx::Error) << ResultText().Text().toStdString();
    wizard_.reset();
    box_->boxes.clear();

    ASSERT_TRUE(QDir().rmdir(blocked));
    toOptions();
    EXPECT_TRUE(box_->prompts().contains(firstConversion_)) << box_->prompts().join(" / ").toStdString();
    EXPECT_TRUE(control<QCheckBox>("chkOverrides")->isChecked());
    next();
    next();
    ASSERT_EQ(wizard_->resultState(), fConvertWizardEx::Done) << ResultText().Text().toStdString();
    wizard_.reset();
    box_->boxes.clear();

    toOptions();
    EXPECT_FALSE(box_->prompts().contains(firstConversion_)) << box_->prompts().join(" / ").toStdString();
}

}  // namespace
