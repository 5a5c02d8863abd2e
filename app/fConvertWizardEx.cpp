/*
 * Builds the wizard's window and its six pages, prepares the process-wide state as it loads, and
 * gives that state back when it goes. The constructor builds the widgets first and then calls
 * load, which opens the log, sets up Converter, checks the settings and fills the pages; a refusal
 * there ends load early and leaves refusedAtStart_ set. The destructor calls unload, which saves
 * the last folder and releases Converter and UserLogin. Closing by the title bar, the cancel
 * button or Escape asks one question, with closing_ marking that it has been answered.
 */
#include "app/fConvertWizardEx.h"

#include "app/AppContext.h"
#include "app/Banner.h"
#include "app/ButtonKeys.h"
#include "app/Twips.h"
#include "app/WindowFont.h"
#include "app/mCommon.h"
#include "convert/mConvIni.h"
#include "convert/mSettings.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/cLogger2.h"
#include "services/cPrivateProfile.h"
#include "services/mFolderDialog.h"
#include "services/mShlwVB.h"
#include "widgets/cFolderDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

namespace {

const QString kSettingsSection = QStringLiteral("ConveterSettings");
const QString kFolderHistory = QStringLiteral("FolderHistory");
const qint32 kProgramFiles = 38;

// A page control at its place in twips.
template <class T>
T* place(T* control, const char* name, int left, int top, int width, int height) {
    // Returns the control with its own type, so creation, naming and placing fit in one
    // expression.
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(Twips::rect(left, top, width, height));
    return control;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name, int left, int top, int width,
                    int height) {
    auto* b = place(new QPushButton(caption, parent), name, left, top, width, height);
    b->setAutoDefault(false);  // Enter in the login box must run Next once, not click a default too
    return b;
}

QLabel* label(QWidget* parent, const QString& text, const char* name, int left, int top, int width = 2700) {
    return place(new QLabel(text, parent), name, left, top, width, 255);
}

QLabel* valueLabel(QWidget* parent, const char* name, int top) {
    // The left edge 2900 plus the width 3445 gives 6345, the right edge of the folder button too
    // (5910 + 435), so the right-aligned figures end in line with it.
    auto* l = place(new QLabel(parent), name, 2900, top, 3445, 255);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QCheckBox* checkBox(QWidget* parent, const QString& caption, const QString& tip, const char* name, int left,
                    int top, int width) {
    auto* c = place(new QCheckBox(caption, parent), name, left, top, width, 315);
    c->setToolTip(tip);
    return c;
}

// Reading in load and writing in unload both go through this one setup, so section and key cannot
// drift apart. The default is empty, and load takes a blank history as none.
cPrivateProfile historyProfile() {
    cPrivateProfile profile;
    profile.setFileName(ConvIniPath());
    profile.setSectionName(kSettingsSection);
    profile.setKeyName(kFolderHistory);
    profile.setDefault(QString());
    return profile;
}

}  // namespace

fConvertWizardEx::fConvertWizardEx()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fConvertWizardEx"));
    buildWindow();
    load();
}

// The widgets are still alive here; Qt deletes the child widgets only after this body has run.
fConvertWizardEx::~fConvertWizardEx() {
    unload();
}

void fConvertWizardEx::buildWindow() {
    setFixedSize(Twips::px(6510), Twips::px(5580));
    picture1_ = place(new QWidget(this), "Picture1", 0, 0, 6510, 1140);
    // Without the automatic fill a plain child widget does not paint its background role, and the
    // banner strip would keep the window's colour.
    picture1_->setAutoFillBackground(true);
    picture1_->setBackgroundRole(QPalette::Base);
    picture2_ = place(new QLabel(picture1_), "Picture2", 240, 180, 6000, 850);
    tabs_ = place(new QStackedWidget(this), "SSActiveTabs1", 0, 1200, 6525, 4335);
    tabs_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // A braced list is evaluated from left to right, so the pages are built and stacked in the
    // order written, the start page at index 0. They are made without a parent; addWidget takes
    // ownership.
    for (QWidget* page : {buildStartPage(), buildFolderPage(), buildLoginPage(), buildOptionsPage(),
                          buildSummaryPage(), buildResultPage()})
        tabs_->addWidget(page);
    // The buttons stand on the tab control below every page's contents.
    cmdPrevious_ = button(this, QString(), "cmdPrevious", 1530, 1200 + 3720, 1515, 495);
    cmdNext_ = button(this, QString(), "cmdNext", 3180, 1200 + 3720, 1515, 495);
    cmdCancel_ = button(this, QStringLiteral("キャンセル"), "cmdCancel", 4830, 1200 + 3720, 1515, 495);
    cmdPrevious_->hide();
    connect(cmdNext_, &QPushButton::clicked, this, &fConvertWizardEx::cmdNext_Click);
    connect(cmdPrevious_, &QPushButton::clicked, this, &fConvertWizardEx::cmdPrevious_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &fConvertWizardEx::cmdCancel_Click);
    ButtonKeys::enterClicksFocusedButton(this);
}

// The index follows the number in the page's object name, less one, and not the place in the
// stack: the login page is SSActiveTabPanel4 and uses index 3, though it stands third. No page
// built here fills index 1.
QLabel* fConvertWizardEx::addDescription(QWidget* page, int index, int height) {
    // Kept in a variable because constData() points into it; place copies the text into the object
    // name before it goes out of scope.
    const QByteArray name = "pnlDescription_" + QByteArray::number(index);
    auto* panel = place(new QLabel(page), name.constData(), 150, 180, 6195, height);
    panel->setWordWrap(true);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps markup characters in a description as text, where the default setting would let Qt
    // guess at rich text.
    panel->setTextFormat(Qt::PlainText);
    pnlDescription_[index] = panel;
    return panel;
}

QWidget* fConvertWizardEx::buildStartPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSActiveTabPanel1"));
    addDescription(page, 0, 1995);
    return page;
}

QWidget* fConvertWizardEx::buildFolderPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSActiveTabPanel3"));
    addDescription(page, 2, 735);
    // Shares its top left corner with the description panel (150, 180), and starts hidden.
    picFolder_ = place(new QLabel(page), "picDescription_2", 150, 180, 540, 540);
    picFolder_->hide();
    labOldFolder_ = label(page, QString(), "labOldFolder", 180, 1020, 6165);
    txtOldFolder_ = place(new QLineEdit(page), "txtOldFolder", 150, 1320, 5745, 345);
    // The user cannot type a path here; the button beside it opens the folder choice.
    txtOldFolder_->setReadOnly(true);
    cmdOldFolder_ = button(page, QStringLiteral("..."), "cmdOldFolder", 5910, 1320, 435, 345);
    cmdOldFolder_->setToolTip(QStringLiteral("フォルダ選択ダイアログが開きます"));
    label(page, QStringLiteral("コンバート元のファイル数"), "labFilesCount_0", 180, 2160);
    labFilesCount1_ = valueLabel(page, "labFilesCount_1", 2160);
    label(page, QStringLiteral("コンバート元のファイル容量"), "labNeedSpace_0", 180, 2520);
    labNeedSpace1_ = valueLabel(page, "labNeedSpace_1", 2520);
    label(page, QStringLiteral("コンバート先のファイル空き容量"), "labFreeSpace_0", 180, 2880);
    labFreeSpace1_ = valueLabel(page, "labFreeSpace_1", 2880);
    labSkipped0_ =
        label(page, QStringLiteral("取得できなかったファイル・フォルダ"), "labSkipped_0", 180, 3240, 3300);
    labSkipped1_ = valueLabel(page, "labSkipped_1", 3240);
    connect(cmdOldFolder_, &QPushButton::clicked, this, &fConvertWizardEx::cmdOldFolder_Click);
    return page;
}

QWidget* fConvertWizardEx::buildLoginPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSActiveTabPanel4"));
    addDescription(page, 3, 735);
    label(page, QStringLiteral("ログイン名"), "labLogin", 180, 1350, 1300);
    txtLogin_ = place(new QLineEdit(page), "txtLogin", 1500, 1320, 4845, 345);
    label(page, QStringLiteral("パスワード"), "labPassword", 180, 1830, 1300);
    txtPassword_ = place(new QLineEdit(page), "txtPassword", 1500, 1800, 4845, 345);
    txtPassword_->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, shown in place of each typed character.
    txtPassword_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // The box is captured by value, so each connection keeps its own field after the loop has
    // moved on.
    for (QLineEdit* box : {txtLogin_, txtPassword_})
        connect(box, &QLineEdit::textChanged, this, [this, box] { loginTextChanged(box); });
    // Return in the name field moves on to the password, and Return there acts as Next. The empty
    // qOverload picks the setFocus without arguments, the one that fits a signal with none.
    connect(txtLogin_, &QLineEdit::returnPressed, txtPassword_, qOverload<>(&QWidget::setFocus));
    connect(txtPassword_, &QLineEdit::returnPressed, this, &fConvertWizardEx::cmdNext_Click);
    return page;
}

QWidget* fConvertWizardEx::buildOptionsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSActiveTabPanel5"));
    addDescription(page, 4, 735);
    chkAllConversion_ =
        checkBox(page, QStringLiteral("全てコンバート"), QString(), "chkAllConversion", 390, 1020, 1635);
    chkOverrides_ = checkBox(page, QStringLiteral("強制的に上書きする"),
                             QStringLiteral("コンバート先に同ファイルがあっても上書きを行います"),
                             "chkOverrides", 4200, 1020, 2100);
    // The category and exclusion boxes are children of this frame, so their places count from its
    // corner: the first, at 330, 180, stands at 510, 1320 on the page.
    frame_ = place(new QFrame(page), "SSFrame1", 180, 1140, 6165, 2415);
    frame_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    struct Box {
        const char* name;
        const char* caption;
        const char* tip;
        int left, top, width;
    };
    // The order is part of the code: the position in this table is the index in chkConversion_ and
    // the number chkConversion_Click receives.
    static const Box categories[] = {
        {"chkConversion_0", "マスタデータ (＠harbelデータベース)", "物件、顧客データなどをコンバートします",
         330, 180, 3585},
        {"chkConversion_1", "システムファイル", "iniファイル、画像ファイルなどをコンバートまたはコピーします",
         330, 510, 2025},
        {"chkConversion_2", "メールデータ (ハーベルメーラーデータベース+メールファイル)",
         "ハーベルメーラーの送受信データおよびメールファイルをコンバートまたはコピーします", 330, 1710, 5625},
        {"chkConversion_3", "ログファイル", "ログファイルをコピーします", 330, 2040, 1635},
    };
    // These stand beside the second category, starting at the same height of 510. They share an
    // index with the categories only because one loop builds both tables.
    static const Box exclusions[] = {
        {"chkExclusion_0", "Html (画像フォルダ)をコピーしない",
         "Htmlフォルダに格納されている物件画像をコピーしません", 2520, 510, 3465},
        {"chkExclusion_1", "Jpeg (画像フォルダ)をコピーしない",
         "Jpegフォルダに格納されている物件画像をコピーしません", 2520, 810, 3465},
        {"chkExclusion_2", "Tempフォルダをコピーしない",
         "Tempフォルダに格納されているファイルをコピーしません", 2520, 1110, 3465},
        {"chkExclusion_3", "Drawフォルダをコピーしない",
         "Drawフォルダに格納されているファイルをコピーしません", 2520, 1410, 3465},
    };
    // The count is fixed for both tables, so a row added to either needs this loop and the member
    // arrays changed with it.
    for (int i = 0; i < 4; ++i) {
        const Box& c = categories[i];
        // The table holds UTF-8 bytes, so the Japanese captions must be decoded with fromUtf8, not
        // as Latin-1.
        chkConversion_[i] = checkBox(frame_, QString::fromUtf8(c.caption), QString::fromUtf8(c.tip), c.name,
                                     c.left, c.top, c.width);
        // clicked fires when the user acts and not on setChecked, so code that ticks a box has to
        // call the handler itself, as load does.
        connect(chkConversion_[i], &QCheckBox::clicked, this, [this, i] { chkConversion_Click(i); });
        const Box& e = exclusions[i];
        chkExclusion_[i] = checkBox(frame_, QString::fromUtf8(e.caption), QString::fromUtf8(e.tip), e.name,
                                    e.left, e.top, e.width);
        chkExclusion_[i]->hide();
    }
    // The two boxes above the frame stand on its top edge, as a title does, hiding the edge behind them.
    for (QCheckBox* onEdge : {chkAllConversion_, chkOverrides_}) {
        // The boxes are placed from 1020 to 1335 and the frame's edge runs at 1140, so the line
        // would show through them without a filled background.
        onEdge->setAutoFillBackground(true);
        // Shrinks the box to its caption, so that it hides no more of the edge than it must.
        onEdge->adjustSize();
        // Both boxes were created before the frame, which would otherwise be drawn over them.
        onEdge->raise();
    }
    connect(chkAllConversion_, &QCheckBox::clicked, this, &fConvertWizardEx::chkAllConversion_Click);
    // Comes after the loop, when the boxes and the frame exist.
    setOptionsLayout(true);
    return page;
}

QWidget* fConvertWizardEx::buildSummaryPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSActiveTabPanel6"));
    addDescription(page, 5, 735);
    txtConversionReady_ = place(new QPlainTextEdit(page), "txtConversionReady", 180, 1020, 6165, 2415);
    txtConversionReady_->setReadOnly(true);
    txtConversionReady_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return page;
}

QWidget* fConvertWizardEx::buildResultPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SSActiveTabPanel7"));
    addDescription(page, 6, 975);
    txtConversionResult_ = place(new QPlainTextEdit(page), "txtConversionResult", 180, 1260, 6165, 1815);
    txtConversionResult_->setReadOnly(true);
    // A long line stays on one line and is read with the horizontal scroll bar, so one message
    // remains one row.
    txtConversionResult_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtConversionResult_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtConversionResult_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdOutLog_ = button(page, QStringLiteral("処理ファイル表示"), "cmdOutLog", 180, 3180, 1725, 435);
    connect(cmdOutLog_, &QPushButton::clicked, this, &fConvertWizardEx::cmdOutLog_Click);
    return page;
}

// The order matters: the log is opened first so that later steps can write to it, the settings
// come before the title, banner and description read from Converter, and the folder dialog exists
// before checkSettings can end the function.
void fConvertWizardEx::load() {
    WindowFont::apply(this);
    // The name holds the day only, so programs started on the same day from the same folder name
    // the same log file.
    Logger().setOutputPath(AddBackslash(ProgramFolder()) + QStringLiteral("conv") +
                           vb::Now().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
    Logger().setAllowOutput(true);
    // The level is set before the first line is written, and unload asks the same switch to write
    // the matching end line.
    if (mCommon::DebugSwitch()) {
        Logger().setOutputLevel(cLogger2::Debug);
        Logger().DebugOut(QStringLiteral("-- Debug Start --"));
    } else {
        Logger().setOutputLevel(cLogger2::Info);
        Logger().InfoOut(QStringLiteral("-- Start --"));
    }
    AppContext::current().initializeSettings(applicationType_);
    setWindowTitle(Converter->ApplicationTitle());
    picture2_->setPixmap(Banner::load(Converter->Resource()));
    pnlDescription_[0]->setText(Converter->ApplicationDescription());
    folderDialog_ = std::make_unique<cFolderDialog>(AppContext::current().folderBrowser);
    folderDialog_->setDialogOwnerHWnd(this);
    // On a refusal the start folder, the ticks, the centring and the first page are left out, as
    // the program is not going to show them.
    if (!checkSettings()) return;
    const QString history = keepHistory_ ? historyProfile().GetString() : QString();
    // A history of blanks counts as none, and the dialog then starts in the program files folder.
    if (!vb::Trim(history).isEmpty())
        folderDialog_->setFolderPath(history);
    else
        folderDialog_->setFolderPath(SpecialFolderPath(kProgramFiles));
    folderDialog_->setDialogStyle(GetWindowsVersion() >= 5 ? cFolderDialog::kStatusTextUsageHintNoNewFolder
                                                           : cFolderDialog::kStatusText);
    chkAllConversion_->setChecked(true);
    // setChecked does not raise clicked, so the handler is called by hand to bring the other
    // options in line with the tick.
    chkAllConversion_Click();
    // With no screen reported the window keeps the place it has.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        // The frame is centred in the area left free by the taskbar, and move() takes the frame's
        // corner. In an area of 1000 by 800 at the origin, a frame of 400 by 300 gets its corner
        // at 300, 250.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    activatePage(1);
    focusPage(1);
}

// conv.ini holds the databases' passwords: without them no run can open a database, so a missing or
// broken conv.ini is told, with its path and how to restore it, before any folder is asked for.
bool fConvertWizardEx::checkSettings() {
    // Noted before the refusal is asked for: a problem with conv.ini that does not stop the start
    // still turns the folder history off, for reading and for writing.
    keepHistory_ = ConvIniProblem().isEmpty();
    if (!mCommon::RefuseStartForSettings(*Converter, QStringLiteral("[fConvertWizardEx.Load]"))) return true;
    // Off after a refusal too, even if ConvIniProblem itself had nothing to tell.
    keepHistory_ = false;
    refusedAtStart_ = true;
    return false;
}

void fConvertWizardEx::unload() {
    // A second call does nothing, so the end line is logged once and the shared objects are not
    // released again.
    if (unloaded_) return;
    unloaded_ = true;
    // Only into the conv.ini read at the start: a stub made in place of a missing one would hide
    // the fault from the next start.
    try {
        // Written before folderDialog_ is released below. A failed write is only logged: unload
        // runs in the destructor, and an exception leaving it would end the program.
        if (keepHistory_) historyProfile().SetString(vb::Trim(folderDialog_->FolderPath()));
    } catch (const vb::VbError& error) {
        Logger().WarnOut(QStringLiteral("[fConvertWizardEx.Unload]"), error);
    }
    // Clear empties the list itself, while reset only lets go of this window's hold on it.
    if (scannedFiles_) scannedFiles_->Clear();
    scannedFiles_.reset();
    folderDialog_.reset();
    // Process-wide, like UserLogin below: from here on no code may read the settings through it.
    Converter.reset();
    UserLogin.reset();
    if (mCommon::DebugSwitch())
        Logger().InfoOut(QStringLiteral("-- Debug End --"));
    else
        Logger().InfoOut(QStringLiteral("-- End --"));
}

void fConvertWizardEx::closeEvent(QCloseEvent* event) {
    // While a scan or a run has the window disabled, it cannot be closed: the work still uses it.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // closing_ is tested first, so a close that comes from the cancel button is not asked about a
    // second time.
    if (!closing_ && box(QStringLiteral("データコンバートを終了します。\r\nよろしいですか？"),
                         IMessageBox::vbOKCancel | IMessageBox::vbExclamation) != IMessageBox::vbOK) {
        event->ignore();
        return;
    }
    // Reset so that the answer counts for this one close; a later one would ask again.
    closing_ = false;
    event->accept();
}

// Escape does what the cancel button does.
void fConvertWizardEx::keyPressEvent(QKeyEvent* event) {
    // Follows the button's state, so Escape cannot cancel while the button is hidden or disabled;
    // the key then goes to the default handling.
    if (event->key() == Qt::Key_Escape && cmdCancel_->isVisible() && cmdCancel_->isEnabled()) {
        cmdCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void fConvertWizardEx::cmdCancel_Click() {
    if (box(QStringLiteral("データコンバートを終了します。\r\nよろしいですか？"),
            IMessageBox::vbOKCancel | IMessageBox::vbExclamation) != IMessageBox::vbOK)
        return;
    // Has to be set before close(), which runs closeEvent at once.
    closing_ = true;  // asked already
    close();
}

// Gives every box of the wizard the same title and returns the button chosen, for comparison with
// the IMessageBox values.
int fConvertWizardEx::box(const QString& prompt, int style) {
    return MessageBoxService().Show(prompt, style, QStringLiteral("データコンバート"));
}
