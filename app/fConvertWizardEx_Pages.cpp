// Pages, navigation and the checks made when a page is left.
#include "app/AppContext.h"
#include "app/ButtonKeys.h"
#include "app/Twips.h"
#include "app/fConvertWizardEx.h"
#include "app/fSearchProcess.h"
#include "app/mCommon.h"
#include "convert/cSeriesChecker.h"
#include "convert/common/OldInstallation.h"
#include "convert/mSettings.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "services/IMessageBox.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/mShlwVB.h"
#include "widgets/FlashWindow.h"
#include "widgets/cFolderDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct ButtonRow {
    const char* previous;  // nullptr: hidden
    const char* next;      // nullptr: hidden
    const char* cancel;
};

const ButtonRow kButtons[] = {
    {nullptr, "次へ", "キャンセル"},          {"戻る", "次へ", "キャンセル"},
    {"戻る", "次へ", "キャンセル"},           {"戻る", "次へ", "キャンセル"},
    {"戻る", "コンバート開始", "キャンセル"}, {"最初に戻る", nullptr, "終了"},
};

struct OptionsLayout {
    int conversion2Top;
    int conversion3Top;
    int frameHeight;
};

// The full frame (from 1140 on the page) keeps a margin below its last box and ends clear of the
// navigation buttons (3720 on the page).
const OptionsLayout kFullLayout{1730, 2040, 2475};
const OptionsLayout kCompactLayout{870, 1230, 1845};

QString formatBytes(qint64 bytes) {
    return vb::Format(QVariant(bytes), QStringLiteral("###,###,##0"));
}

// The same folder also when reached through a link or an alias.
bool sameNativeFolder(const QString& a, const QString& b) {
    const QString first = fs::realPath(a);
    return !first.isEmpty() && first == fs::realPath(b);
}

// For the enabled states only: while the wizard is disabled the label greys out with the rest.
void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, color);
    label->setPalette(palette);
}

// The entries the scan left out, each its reason above its path, as many as a tip shows on screen.
QString skippedTip(const QStringList& skipped) {
    constexpr qsizetype kShown = 20;
    QStringList lines;
    for (const QString& entry : skipped.mid(0, kShown)) {
        const qsizetype reasonEnd = entry.indexOf(u'：');
        lines << (reasonEnd < 0
                      ? entry
                      : entry.left(reasonEnd + 1) + QStringLiteral("\n  ") + entry.mid(reasonEnd + 1));
    }
    if (skipped.size() > kShown) lines << QStringLiteral("ほか %1 個").arg(skipped.size() - kShown);
    return lines.join(u'\n');
}

}  // namespace

void fConvertWizardEx::activatePage(int page) {
    activePage_ = page;
    tabs_->setCurrentIndex(page - 1);
    setUpButtons(page);
    switch (page) {
        case 2:
            setUpFolderPage();
            break;
        case 3:
            pnlDescription_[3]->setText(
                Converter->OldApplicationName() +
                QStringLiteral("上に登録されているユーザーのログイン名、パスワードを入力してください。") +
                QStringLiteral("（「閲覧のみ」権限以外）"));
            break;
        case 4:
            pnlDescription_[4]->setText(QStringLiteral("コンバートするデータを選択してください。") +
                                        QStringLiteral("通常は「全てコンバート」を選択します。"));
            break;
        case 5:
            pnlDescription_[5]->setText(QStringLiteral("コンバートを開始する準備が整いました。") +
                                        QStringLiteral("「コンバート開始」ボタンをクリックしてください。"));
            txtConversionReady_->setPlainText(summaryText());
            break;
        case 6:
            setUpResultPage();
            break;
        default:
            break;
    }
}

void fConvertWizardEx::setUpButtons(int page) {
    const ButtonRow& row = kButtons[page - 1];
    auto set = [](QPushButton* button, const char* caption) {
        if (caption) button->setText(QString::fromUtf8(caption));
        button->setVisible(caption != nullptr);
    };
    set(cmdPrevious_, page == 6 && resultState_ == Done ? nullptr : row.previous);
    set(cmdNext_, row.next);
    cmdCancel_->setText(QString::fromUtf8(row.cancel));
}

void fConvertWizardEx::setUpFolderPage() {
    const bool picture = Converter->ConvertEdition() == 2 && (applicationType_ == 0 || applicationType_ == 1);
    picFolder_->setVisible(picture);
    if (picture)
        picFolder_->setPixmap(
            style()
                ->standardIcon(applicationType_ == 0 ? QStyle::SP_ComputerIcon : QStyle::SP_DriveNetIcon)
                .pixmap(32, 32));
    // The text leaves room for the picture.
    const int pictureWidth = picture ? 600 : 0;
    pnlDescription_[2]->setGeometry(Twips::rect(150 + pictureWidth, 180, 6195 - pictureWidth, 735));
    pnlDescription_[2]->setText(Converter->OldApplicationName() +
                                QStringLiteral("がインストールされているフォルダを指定してください。"));
    labOldFolder_->setText(Converter->OldApplicationName() + QStringLiteral("の場所"));
    folderDialog_->setDialogTitle(pnlDescription_[2]->text());
    folderDialog_->setDialogCaption(labOldFolder_->text());
    qint64 freeSpace = 0;
    qint64 neededSpace = 0;
    ShowSpaceInfo(scannedFiles_, freeSpace, neededSpace);
}

// Once the page's button is enabled again: a page without a box of its own keeps the focus on Next,
// never on the cancel button, where a second Enter would ask to quit.
void fConvertWizardEx::focusPage(int page) {
    if (page == 2) {
        txtOldFolder_->setFocus();
    } else if (page == 3) {
        txtLogin_->setCursorPosition(txtLogin_->text().size());
        txtLogin_->setFocus();
    } else if (cmdNext_->isVisibleTo(this)) {
        cmdNext_->setFocus();
    }
}

int fConvertWizardEx::nextPage(int page) const {
    if (page == 2) return applicationType_ == 1 ? 3 : 4;
    return page + 1;
}

int fConvertWizardEx::previousPage(int page) const {
    if (page == 4) return applicationType_ == 1 ? 3 : 2;
    if (page == 6) return 1;
    return page - 1;
}

void fConvertWizardEx::cmdNext_Click() {
    if (!cmdNext_->isEnabled()) return;  // Enter in the password box while a click is under way
    const int page = activePage_;
    ButtonKeys::runDisabled(cmdNext_, [&] {
        if (page < kPageCount && leavePage(page)) activatePage(page == 5 ? 6 : nextPage(page));
    });
    if (activePage_ != page) focusPage(activePage_);
}

void fConvertWizardEx::cmdPrevious_Click() {
    const int page = activePage_;
    ButtonKeys::runDisabled(cmdPrevious_, [&] {
        if (page > 1) activatePage(previousPage(page));
    });
    if (activePage_ != page) focusPage(activePage_);
}

bool fConvertWizardEx::leavePage(int page) {
    switch (page) {
        case 2:
            return leaveFolderPage();
        case 3:
            return leaveLoginPage();
        case 4:
            for (QCheckBox* category : chkConversion_)
                if (category->isChecked()) return true;
            box(QStringLiteral("コンバートするデータが選択されていません。"), IMessageBox::vbExclamation);
            return false;
        case 5:
            return leaveSummaryPage();
        default:
            return true;
    }
}

bool fConvertWizardEx::leaveFolderPage() {
    const QString folder = vb::Trim(oldFolder_);
    if (folder.isEmpty() || !scannedFiles_) {
        box(pnlDescription_[2]->text(), IMessageBox::vbExclamation);
        return false;
    }
    Converter->setOldApplicationPath(folder);
    if (!CheckSourceFolder(Converter->OldApplicationPath(), Converter->OldDatabasePath())) return false;
    if (!CheckDatabaseSeries(Converter->OldDatabasePath(), Converter->OldDatabasePassword(),
                             Converter->ConvertEdition()))
        return false;
    if (!CheckFreeSpace(scannedFiles_)) return false;
    if (applicationType_ == 0) PrepareOptions();
    return true;
}

bool fConvertWizardEx::leaveLoginPage() {
    if (vb::Trim(txtPassword_->text()).isEmpty() || vb::Trim(txtLogin_->text()).isEmpty()) {
        box(pnlDescription_[3]->text(), IMessageBox::vbExclamation);
        txtLogin_->setFocus();
        return false;
    }
    if (!CheckLogin()) return false;
    if (applicationType_ == 1) PrepareOptions();
    return true;
}

bool fConvertWizardEx::leaveSummaryPage() {
    if (applicationType_ != 0 && !CheckLogin()) return false;
    if (!CheckDatabaseSeries(Converter->OldDatabasePath(), Converter->OldDatabasePassword(),
                             Converter->ConvertEdition()))
        return false;
    if (!CheckWritable()) return false;
    if (box(QStringLiteral("データコンバートを開始します。") + kCrLf + QStringLiteral("よろしいですか？"),
            IMessageBox::vbOKCancel | IMessageBox::vbExclamation) != IMessageBox::vbOK)
        return false;
    RunConversion();
    return true;
}

void fConvertWizardEx::cmdOldFolder_Click() {
    ButtonKeys::runDisabled(cmdOldFolder_, [this] { chooseOldFolder(); });
    FlashWindow(this);
}

void fConvertWizardEx::chooseOldFolder() {
    for (;;) {
        if (!folderDialog_->FolderBrowse()) break;
        const QString folder = folderDialog_->FolderPath();
        Converter->setOldApplicationPath(folder);
        if (!CheckSourceFolder(Converter->OldApplicationPath(), Converter->OldDatabasePath())) continue;
        if (!CheckDatabaseSeries(Converter->OldDatabasePath(), Converter->OldDatabasePassword(),
                                 Converter->ConvertEdition()))
            break;
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cGroupItemsPtr kept;
        CopyFileGroups(scannedFiles_, kept);
        if (scannedFiles_) scannedFiles_->Clear();
        scannedFiles_.reset();
        QStringList skipped;
        if (fSearchProcess::SearchSourceFiles(this, folder, scannedFiles_, &skipped)) {
            showOldFolder(folder);
            scanSkipped_ = skipped;
        } else if (kept) {
            CopyFileGroups(kept, scannedFiles_);
        }
        CheckFreeSpace(scannedFiles_);
        QApplication::restoreOverrideCursor();
        break;
    }
    setEnabled(true);
    bringToFront();
}

void fConvertWizardEx::showOldFolder(const QString& folder) {
    oldFolder_ = folder;
    txtOldFolder_->setText(fs::displayPath(folder));
}

bool fConvertWizardEx::CheckSourceFolder(const QString& folder, const QString& databasePath) {
    const QString otherPlace = kCrLf + QStringLiteral("正しい場所を指定してください。");
    QString message;
    const OldInstallation rule = Converter->OldInstallationRule();
    if (AddBackslash(ProgramFolder()).compare(AddBackslash(folder), Qt::CaseInsensitive) == 0 ||
        sameNativeFolder(ProgramFolder(), folder))
        message = QStringLiteral("コンバート元とコンバート先は同じに出来ません。") + otherPlace;
    else if (rule.Is(folder))
        return true;
    else if (const QString unreadable = rule.Unreadable(folder); !unreadable.isEmpty())
        // The database may well be there: a folder that cannot be read hides it.
        message =
            QStringLiteral("コンバート元のフォルダ ") + fs::displayPath(unreadable) +
            QStringLiteral(" を読み取れません。") + kCrLf +
            QStringLiteral("このフォルダのアクセス権を確認し、読み取れるようにしてから指定してください。");
    else
        message = QStringLiteral("コンバート元のデータベース ") + StripPath(databasePath) +
                  QStringLiteral(" が見つかりません。") + otherPlace;
    box(message, IMessageBox::vbExclamation);
    return false;
}

bool fConvertWizardEx::CheckDatabaseSeries(const QString& databasePath, const QString& password,
                                           qint32 edition) {
    cSeriesChecker checker;
    checker.setDatabasePath(databasePath);
    checker.setDatabasePassword(password);
    if ((edition == 1 && !checker.IsNewSeries()) || (edition == 2 && checker.IsNewSeries())) return true;
    box(QStringLiteral("コンバート元のデータベース ") + StripPath(databasePath) +
            QStringLiteral(" のデータベースバージョンが違います。") + kCrLf +
            QStringLiteral("コンバート作業を中止し、弊社窓口へご連絡ください。"),
        IMessageBox::vbCritical);
    return false;
}

void fConvertWizardEx::ShowSpaceInfo(const cGroupItemsPtr& list, qint64& freeSpace, qint64& neededSpace) {
    freeSpace = AppContext::current().freeSpace(ProgramFolder());
    labFreeSpace1_->setText(formatBytes(freeSpace) + QStringLiteral(" ﾊﾞｲﾄ ( ") + FormatKBSize(freeSpace) +
                            QStringLiteral(" ) "));
    neededSpace = 0;
    qint64 count = 0;
    if (list) {
        for (const auto& group : *list) {
            for (const auto& entry : group->cSubItems()) neededSpace += entry->Value().toLongLong();
            count += group->cSubItems().Count();
        }
    }
    labNeedSpace1_->setText(formatBytes(neededSpace) + QStringLiteral(" ﾊﾞｲﾄ ( ") +
                            FormatKBSize(neededSpace) + QStringLiteral(" ) "));
    labFilesCount1_->setText(formatBytes(count) + QStringLiteral(" 個"));
    // Files the scan could not list are never dropped in silence: counted, and named in the tip.
    const QStringList skipped = list ? scanSkipped_ : QStringList();
    labSkipped1_->setText(formatBytes(skipped.size()) + QStringLiteral(" 個"));
    for (QLabel* label : {labSkipped0_, labSkipped1_}) label->setToolTip(skippedTip(skipped));
    setTextColor(labSkipped1_, list && !scanSkipped_.isEmpty()
                                   ? QColor(255, 0, 0)
                                   : QApplication::palette(labSkipped1_).color(QPalette::WindowText));
}

bool fConvertWizardEx::CheckFreeSpace(const cGroupItemsPtr& list) {
    qint64 freeSpace = 0;
    qint64 neededSpace = 0;
    ShowSpaceInfo(list, freeSpace, neededSpace);
    if (double(freeSpace) < double(neededSpace) * 1.2) {
        setTextColor(labNeedSpace1_, QColor(255, 0, 0));
        box(QStringLiteral("コンバート元のファイル容量に対し、コンバート先の空き容量が十分ではありません。") +
                kCrLf + QStringLiteral("コンバート先の空き容量を増やしてからコンバートを行ってください。"),
            IMessageBox::vbExclamation);
        return false;
    }
    setTextColor(labNeedSpace1_, QColor(0, 0, 0));
    return true;
}

bool fConvertWizardEx::CheckLogin() {
    // Without its password entry the old database cannot be opened: say so, not "user not found".
    const QString problem = Converter->SettingsProblem();
    if (!problem.isEmpty()) {
        box(problem, IMessageBox::vbCritical);
        return false;
    }
    UserLogin->setEditionSymbol(Converter->ApplicationSymbol());
    UserLogin->setDatabasePath(Converter->OldDatabasePath());
    UserLogin->setDatabasePassword(Converter->OldDatabasePassword());
    const qint32 rights =
        UserLogin->VPNReadAdminLevel2(vb::Trim(txtLogin_->text()), vb::Trim(txtPassword_->text()));
    // A database that cannot be read is said so, by name: no user was looked for.
    if (rights == 0 && !UserLogin->Problem().isEmpty()) {
        box(UserLogin->Problem(), IMessageBox::vbCritical);
        return false;
    }
    QString message;
    if (rights == 0)
        message = QStringLiteral("入力されたログイン名、パスワードのユーザーが見つかりません。");
    else if (rights == 4)
        message = QStringLiteral(
            "入力されたログイン名、パスワードのユーザーではこの機能を使用できる権限がありません。");
    else
        return true;
    box(message, IMessageBox::vbExclamation);
    txtPassword_->clear();
    return false;
}

void fConvertWizardEx::loginTextChanged(QLineEdit* box) {
    QString text = box->text();
    text.remove(u'\'');
    text.remove(u'|');
    if (text == box->text()) return;
    const int cursor = box->cursorPosition() - (box->text().size() - text.size());
    box->setText(text);
    box->setCursorPosition(std::max(0, cursor));
}

void fConvertWizardEx::chkAllConversion_Click() {
    if (optionSync_) return;
    for (int i = 0; i < 4; ++i) setCategory(i, chkAllConversion_->isChecked());
}

void fConvertWizardEx::setCategory(int index, bool ticked) {
    if (chkConversion_[index]->isChecked() == ticked) return;
    chkConversion_[index]->setChecked(ticked);
    chkConversion_Click(index);
}

void fConvertWizardEx::chkConversion_Click(int index) {
    auto syncAll = [this](bool ticked) {
        optionSync_ = true;
        chkAllConversion_->setChecked(ticked);
        optionSync_ = false;
    };
    if (!chkConversion_[index]->isChecked()) syncAll(false);
    if (std::all_of(chkConversion_.begin(), chkConversion_.end(),
                    [](QCheckBox* c) { return c->isChecked(); }))
        syncAll(true);
    for (QCheckBox* exclusion : chkExclusion_) exclusion->setEnabled(chkConversion_[1]->isChecked());
}

bool fConvertWizardEx::IsFirstConversion() const {
    cFileUtilities utilities;
    utilities.setVersionMark(Converter->VersionMark());
    return !utilities.HasVersionMark(Converter->NewSystemConfigPath());
}

void fConvertWizardEx::PrepareOptions() {
    const bool first = IsFirstConversion();
    if (first && !mCommon::OptionSwitch()) {
        box(QStringLiteral("初回コンバートです。強制上書きモードで実行します。"), IMessageBox::vbInformation);
        chkOverrides_->setChecked(true);
        for (QCheckBox* exclusion : chkExclusion_) {
            exclusion->hide();
            exclusion->setChecked(false);
        }
        setOptionsLayout(false);
        return;
    }
    chkOverrides_->setChecked(first);
    for (QCheckBox* exclusion : chkExclusion_) exclusion->show();
    setOptionsLayout(true);
}

void fConvertWizardEx::setOptionsLayout(bool full) {
    const OptionsLayout& layout = full ? kFullLayout : kCompactLayout;
    chkConversion_[2]->move(chkConversion_[2]->x(), Twips::px(layout.conversion2Top));
    chkConversion_[3]->move(chkConversion_[3]->x(), Twips::px(layout.conversion3Top));
    frame_->resize(frame_->width(), Twips::px(layout.frameHeight));
}

QString fConvertWizardEx::summaryText() const {
    QString text = QStringLiteral(" データコンバート項目") + kCrLf;
    int k = 0;
    for (int i = 0; i < 4; ++i) {
        if (!chkConversion_[i]->isChecked()) continue;
        text += QStringLiteral("  ") + QString::number(++k) + QStringLiteral(" : ") +
                chkConversion_[i]->text() + kCrLf;
        if (chkOverrides_->isChecked() && i != 0) text += QStringLiteral("       ※強制上書きする") + kCrLf;
        if (i != 1) continue;
        for (QCheckBox* exclusion : chkExclusion_)
            if (exclusion->isChecked()) text += QStringLiteral("       ※") + exclusion->text() + kCrLf;
    }
    return text;
}

QString fConvertWizardEx::selection() const {
    QString text;
    for (QCheckBox* category : chkConversion_) text += category->isChecked() ? u'1' : u'0';
    return text;
}

void fConvertWizardEx::bringToFront() {
    raise();
    activateWindow();
}
