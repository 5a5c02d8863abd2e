#include "platform/jet/DbEngine.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/GeneratedPairWizardFixture.h"

#include <iostream>

namespace {

class WizardEndToEndTest : public GeneratedPairWizardFixture {
protected:
    static long rows(const QString& database, const QString& password, const QString& table) {
        jet::Database db = jet::OpenDatabase(database, ";pwd=" + password);
        jet::Recordset rs = db.OpenRecordset("SELECT COUNT(*) AS N FROM [" + table + "]");
        const long count = rs.Fields("N").Value().toLongLong();
        rs.Close();
        db.Close();
        return count;
    }
};

TEST_F(WizardEndToEndTest, ConvertsAGeneratedInstallationToTheEnd) {
    toOptionsPage();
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
    toOptionsPage();
    EXPECT_TRUE(box_->prompts().contains(first));
    EXPECT_TRUE(control<QCheckBox>("chkOverrides")->isChecked());
    next();
    next();
    ASSERT_EQ(wizard_->activePage(), 6);
    wizard_.reset();
    box_->boxes.clear();

    toOptionsPage();
    EXPECT_FALSE(box_->prompts().contains(first)) << box_->prompts().join(" / ").toStdString();
    EXPECT_FALSE(control<QCheckBox>("chkOverrides")->isChecked());
}

}  // namespace
