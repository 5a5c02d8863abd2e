#include "platform/jet/DbEngine.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/WizardFixture.h"
#include "tests/support/OldDatabaseStates.h"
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

// The old databases in states a read-write open changes (the main one without the engine's catalogue,
// the mail one with a journal a writer left behind) are read as they are: the login and the whole run
// leave the old folder byte for byte as it was, with nothing added beside the databases.
TEST_F(WizardEndToEndTest, ConvertsWithoutTouchingOldDatabasesInAnyState) {
    const QString oldDb = root_.native() + "/old/db";
    ASSERT_TRUE(oldstates::put(oldDb + "/C6VmrDB.mdb", oldstates::State::WithoutCatalogue));
    ASSERT_TRUE(oldstates::put(oldDb + "/C6VmrMailDB.mdb", oldstates::State::HotJournal));
    const auto before = oldstates::folderRecord(oldDb);
    open();
    next();
    choose({root_.windows() + "old"});
    next();
    control<QLineEdit>("txtLogin")->setText(report_.adminName);
    control<QLineEdit>("txtPassword")->setText(report_.adminPassword);
    next();
    ASSERT_EQ(wizard_->activePage(), 4) << box_->prompts().join(" / ").toStdString();
    EXPECT_EQ(oldstates::changes(before, oldstates::folderRecord(oldDb)), QStringList()) << "after the login";
    next();
    next();

    ASSERT_EQ(wizard_->activePage(), 6);
    EXPECT_NE(wizard_->resultState(), fConvertWizardEx::Error) << ResultText().Text().toStdString();
    EXPECT_EQ(oldstates::changes(before, oldstates::folderRecord(oldDb)), QStringList());
    const long lines = rows(root_.windows() + "old\\db\\C6VmrDB.mdb", "k8rt2wq7zm", "沿線マスタ");
    EXPECT_GT(lines, 0);
    EXPECT_EQ(rows(root_.windows() + "new\\db\\C7VmrDB.mdb", "n3jd8pv6tb", "沿線マスタ"), lines);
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

}  // namespace
