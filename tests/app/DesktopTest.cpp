// How the wizard reaches a person on a Japanese Linux desktop: Qt's own texts in Japanese, native
// paths on screen, exact titles, nothing cut or overlapping, and a word when a file cannot be opened.
#include "app/CaptionPanel.h"
#include "app/QtTranslation.h"
#include "app/mCommon.h"
#include "platform/fs/DisplayPath.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/WizardFixture.h"
#include "widgets/FolderChooserDialog.h"
#include "widgets/QtMessageBox.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextLayout>
#include <QTreeView>

namespace {

class DesktopTest : public WizardFixture {};

TEST_F(DesktopTest, StandardButtonsReadInJapanese) {
    ASSERT_TRUE(QtTranslation::installJapanese());
    EXPECT_TRUE(QtTranslation::installJapanese());  // once is enough, twice is harmless
    const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } cases[] = {{QMessageBox::Ok, "OK"},
                 {QMessageBox::Cancel, "キャンセル"},
                 {QMessageBox::Yes, "はい"},
                 {QMessageBox::No, "いいえ"}};
    QMessageBox box(QMessageBox::Question, "t", "本文",
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    for (const auto& c : cases) {
        QString text = box.button(c.button)->text();
        text.remove(u'&');
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.text))) << text.toStdString();
    }
}

TEST_F(DesktopTest, FolderPageShowsTheNativePathAndKeepsTheWindowsForm) {
    open();
    next();
    choose({oldFolder()});
    const QString shownPath = control<QLineEdit>("txtOldFolder")->text();
    EXPECT_EQ(shownPath, QFileInfo(oldDir_.nativeFile("db")).absolutePath());
    EXPECT_TRUE(shownPath.startsWith(u'/'));
    next();  // leaving the page hands the Windows form on
    EXPECT_EQ(converter_->OldApplicationPath(), oldFolder());
}

TEST_F(DesktopTest, ResultTextShowsNativePaths) {
    converter_->hooks["Convert"] = [] {
        ResultText().AppendLine("バックアップ: Z:\\srv\\new\\db\\restore\\CNV_C7VmrDB.mdb");
    };
    open();
    run();
    EXPECT_EQ(control<QPlainTextEdit>("txtConversionResult")->toPlainText(),
              "バックアップ: /srv/new/db/restore/CNV_C7VmrDB.mdb\n");
    EXPECT_TRUE(ResultText().Text().contains("Z:\\srv\\new"));  // the log keeps what was written
}

TEST_F(DesktopTest, WindowTitleIsExactlyTheCaption) {
    open();
    EXPECT_EQ(wizard_->windowTitle(), converter_->ApplicationTitle());
    EXPECT_FALSE(wizard_->windowTitle().contains("vmrconv"));
}

TEST_F(DesktopTest, FullOptionsFrameEndsAboveTheButtons) {
    markConverted();  // not a first run: the exclusions are offered
    open();
    toOptions();
    ASSERT_EQ(wizard_->activePage(), 4);
    auto* frame = control<QFrame>("SSFrame1");
    ASSERT_TRUE(control("chkExclusion_0")->isVisibleTo(wizard_.get()));
    const int frameBottom = frame->mapTo(wizard_.get(), QPoint(0, frame->height() - 1)).y();
    // Room to breathe: a clear gap above the buttons, and a margin inside the frame's edge.
    EXPECT_LE(frameBottom + 6, control("cmdNext")->geometry().top());
    // The categories inside the frame stay within it and do not overlap each other.
    QRect previous;
    for (const char* name : {"chkConversion_0", "chkConversion_1", "chkConversion_2", "chkConversion_3"}) {
        const QRect box = control(name)->geometry();
        EXPECT_LE(box.bottom() + 4, frame->contentsRect().bottom()) << name;
        if (name != std::string("chkConversion_1")) {
            EXPECT_FALSE(box.intersects(previous)) << name;
        }
        previous = box;
    }
    EXPECT_FALSE(control("chkExclusion_3")->geometry().intersects(control("chkConversion_2")->geometry()));
    const QString folder = QStringLiteral(VMR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(wizard_->grab().save(folder + "/wizard-options-full.png"));
}

// While the wizard is disabled (during a scan or a run) its coloured labels grey out with the rest,
// and take their colour again after.
TEST_F(DesktopTest, ColouredLabelsGreyOutWithTheWizard) {
    for (const qint64 free : {qint64(119), qint64(1) << 40}) {  // the needed size in red, then in black
        freeBytes_ = free;
        wizard_.reset();  // its unload releases the profile the next one loads
        open();
        next();
        choose({oldFolder()});
        auto* label = control<QLabel>("labNeedSpace_1");
        const QColor shown = color("labNeedSpace_1");
        wizard_->setEnabled(false);
        EXPECT_EQ(label->palette().color(QPalette::WindowText),
                  QApplication::palette(label).color(QPalette::Disabled, QPalette::WindowText))
            << free;
        wizard_->setEnabled(true);
        EXPECT_EQ(color("labNeedSpace_1"), shown);
    }
}

TEST_F(DesktopTest, NoSingleLineTextIsCut) {
    markConverted();
    open();
    toOptions();
    for (QWidget* widget : wizard_->findChildren<QWidget*>()) {
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(widget);
            label && !label->wordWrap() && !label->text().isEmpty())
            needed = label->sizeHint().width();
        else if (auto* box = qobject_cast<QCheckBox*>(widget); box && !box->text().isEmpty())
            needed = box->sizeHint().width();
        else if (auto* button = qobject_cast<QPushButton*>(widget); button && !button->text().isEmpty())
            needed = button->fontMetrics().horizontalAdvance(button->text()) +
                     6;  // the text, not the style's minimum
        if (needed == 0) continue;
        EXPECT_LE(needed, widget->width())
            << widget->objectName().toStdString() << " " << widget->property("text").toString().toStdString();
    }
}

TEST_F(DesktopTest, MissingOpenerNamesTheFile) {
    shell_.executeResult = win::IShell::kNoAssociation;
    open();
    run();
    box_->boxes.clear();
    click("cmdOutLog");
    ASSERT_EQ(shell_.executed.size(), 1);
    ASSERT_EQ(box_->boxes.size(), 1);
    const QString prompt = box_->boxes[0].prompt;
    EXPECT_TRUE(
        prompt.startsWith("ファイルを開けませんでした。\r\n" + fs::displayPath(converter_->outPaths[0])))
        << prompt.toStdString();
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbExclamation);
}

TEST_F(DesktopTest, ProgressDetailShowsNativePaths) {
    QLabel label;
    CaptionPanel panel(&label);
    panel.setCaption("[8 個中 3 個まで処理完了] Z:\\old\\agent\\a.txt をコピーしました。");
    EXPECT_EQ(label.text(), "[8 個中 3 個まで処理完了] /old/agent/a.txt をコピーしました。");
}

// Pictures of the folder chooser as a person meets it, with Qt's texts in Japanese.
TEST_F(DesktopTest, ScreenshotOfTheFolderChooser) {
    ASSERT_TRUE(QtTranslation::installJapanese());
    const QString start = QFileInfo(oldDir_.nativeFile("db")).absolutePath();
    FolderChooserDialog dialog(
        nullptr, "/", start,
        "＠harbel-Velmor（Branchnet賃貸版）Ver.6がインストールされているフォルダを指定してください。",
        "＠harbel-Velmor（Branchnet賃貸版）Ver.6の場所");
    dialog.show();
    // The tree reads the folders on the path in the background; the picture shows the selection.
    auto* tree = dialog.findChild<QTreeView*>("tvwFolders");
    const auto inSight = [tree] {
        return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()));
    };
    QDeadlineTimer loaded(10000);
    for (int steady = 0; steady < 25 && !loaded.hasExpired(); steady = inSight() ? steady + 1 : 0)
        QTest::qWait(20);
    EXPECT_EQ(dialog.selectedFolder(), start);
    const QString folder = QStringLiteral(VMR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + "/folder-chooser.png"));
}

}  // namespace

namespace {

// The lines a label of the font and width lays the text out in, as it breaks words.
QStringList laidOut(const QString& text, const QFont& font, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split("\r\n")) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// The updater's switches as the box shows them: one to a line, and at any width that a box has on
// a small screen or a desktop, none broken inside its name or value.
TEST_F(DesktopTest, ScreenshotOfTheUpdaterBox) {
    QString shownText;
    QFont font;
    int width = 0;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            shownText = box->text();
            if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                font = label->font();
                width = label->contentsRect().width();
            }
            const QString folder = QStringLiteral(VMR_SCREENSHOT_DIR);
            QDir().mkpath(folder);
            box->grab().save(folder + "/updater-box.png");
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer->start();
    QtMessageBox().Show(mCommon::UpdateCommandBoxText());
    EXPECT_EQ(shownText, mCommon::UpdateCommandBoxText());
    ASSERT_GT(width, 0);
    for (int shown = width; shown <= width + 150; shown += 5) {
        const QStringList lines = laidOut(shownText, font, shown);
        for (const char* whole :
             {"/cm:-c", "/ap:\"@harbel-Velmor(Branchnet", "/ex:vmrconv", "/us:harbelvelmor/soft/c7/bn"})
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const QString& line) { return line.contains(whole); }))
                << whole << " at " << shown << ": " << lines.join(" | ").toStdString();
    }
}

}  // namespace
