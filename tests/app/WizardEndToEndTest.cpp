#include "platform/jet/DbEngine.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/WizardFixture.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <QDir>
#include <QFontMetrics>
#include <QTextDocument>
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

    // The folder page and the login of the generated administrator: the options page.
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
    const QString first = QStringLiteral("初回コンバートです。強制上書きモードで実行します。");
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

// What the result page says after a run that stopped part way, as the user reads it: every line fits
// the result box at its size and font (the box keeps its lines whole and scrolls sideways), and an
// error names the key in words, the procedure and the step inside it that failed.
class StoppedRunTest : public WizardEndToEndTest {
protected:
    void toSummary() {
        toOptions();
        next();
        ASSERT_EQ(wizard_->activePage(), 5) << box_->prompts().join(" / ").toStdString();
    }

    // The lines of the result box, each wider than its viewport's text area reported as a failure.
    QStringList shownLines() {
        auto* result = control<QPlainTextEdit>("txtConversionResult");
        EXPECT_TRUE(result->isVisibleTo(wizard_.get()));
        const QFontMetrics metrics(result->font());
        const int room = result->viewport()->width() - 2 * int(result->document()->documentMargin());
        const QStringList lines = result->toPlainText().split(u'\n');
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
        return lines;
    }

    QString newMain() const { return root_.windows() + "new\\db\\C7VmrDB.mdb"; }
};

TEST_F(StoppedRunTest, AnErrorIsReadWithoutScrollingAndNamesTheStepThatFailed) {
    {
        // The first step of the first key fails: the work tables are cleared inside Do共通定義.
        jet::Database db = jet::OpenDatabase(newMain(), ";pwd=n3jd8pv6tb");
        db.Execute("DROP TABLE 削除履歴マスタ");
        db.Close();
    }
    toSummary();
    next();
    ASSERT_EQ(wizard_->activePage(), 6);
    ASSERT_EQ(wizard_->resultState(), fConvertWizardEx::Error);
    const QStringList lines = shownLines();
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(
        text.contains("データコンバートはエラーが発生したため中止しました。\n"
                      "  項目：共通定義マスタ\n"
                      "  処理：[cZelkDbConvertCore.Do共通定義]\n"
                      "  エラーの箇所：[cZelkDbConvertCore.DoClear]\n"))
        << text.toStdString();
    // The backup and the file it restores, each on lines of its own.
    const QString native = root_.native();
    EXPECT_TRUE(lines.contains("  バックアップ：")) << text.toStdString();
    EXPECT_TRUE(lines.contains("    " + native + "/new/db/C7VmrDB.mdb")) << text.toStdString();
    const QString folder = QStringLiteral(VMR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(wizard_->grab().save(folder + "/wizard-error-result.png"));
}

TEST_F(StoppedRunTest, AnAbortIsReadWithoutScrolling) {
    toSummary();
    // Stop once the conversion itself is under way, as a user watching the progress window would.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        fConvertProcessEx* window = progressWindow();
        if (!window || !window->pnlPrimaryMessage()->text().endsWith("コンバート中です...")) return;
        watch.stop();
        window->findChild<QPushButton*>("cmdAbort")->click();
    });
    watch.start(0);
    next();
    ASSERT_EQ(wizard_->activePage(), 6);
    ASSERT_EQ(wizard_->resultState(), fConvertWizardEx::Interrupted)
        << box_->prompts().join(" / ").toStdString();
    const QString text = shownLines().join(u'\n');
    EXPECT_TRUE(text.contains("データコンバートは途中で中止されました。")) << text.toStdString();
    EXPECT_TRUE(text.contains("  元のファイル：")) << text.toStdString();
}

}  // namespace
