/*
 * Reads a folder tree into memory, then turns the folders that pass a name filter into a grouped
 * list of file paths and sizes, behind a small window with a stop button. SearchSourceFiles builds
 * the window and run shows it; SearchFolders then has readTree do the reading and SearchFolder
 * with listFiles do the listing. Reading comes first because it sums totalSize_, against which
 * listedSize_ moves the bar. Both passes serve window events, so a click, Escape or a close can
 * set aborted_ in the middle of either. Entries left out are gathered on the way and put into
 * words only after a complete listing.
 */
#include "app/fSearchProcess.h"

#include "app/ButtonKeys.h"
#include "app/Panels.h"
#include "app/Twips.h"
#include "app/WindowFont.h"
#include "app/WindowPlacement.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/vb/Events.h"
#include "platform/vb/VbError.h"
#include "platform/win/PathCompaction.h"
#include "services/MessageBoxService.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"
#include "services/cStopWatch.h"
#include "services/mShlwVB.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWindow>
#include <algorithm>

namespace {

const int kMessageBytes = 75;      // a buffer of 76 with its terminator
const int kDescriptionBytes = 79;  // a buffer of 80 with its terminator
const QString kTitle = QStringLiteral("ファイル取得");
// How long the scan waits for the window manager to put its window on screen, and how often it looks.
const qint64 kMappingWait = 500;  // milliseconds
const unsigned long kMappingPoll = 10;

// Appended to the escaped root in FolderFilter. No end anchor follows the name, so folders deeper
// down pass as well: below C:\old, both db and t_mail12\sub match. The root itself does not match,
// which is why isRoot is tested beside the filter.
const char* const kDataFolders =
    R"(\\(?:b_|t_)?(?:agent|db|draw|html|icon|jpeg|log|mail\d{0,}|output|plan|reins|system|temp|placement|dyn|sns|plugin|adv|inquiry|filemanager|custfilemanager|zipup))";

}  // namespace

fSearchProcess::fSearchProcess()
    : QWidget(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fSearchProcess"));
    setFixedSize(585, 110);
    pnlMessage_ = Panels::textPanel(this, "pnlMessage", 150, 240, 7185, 315);
    pnlProgress_ = Panels::fillPanel(this, "pnlProgress", 150, 660, 7185, 255);
    cmdAbort_ = new QPushButton(QStringLiteral("中止"), this);
    cmdAbort_->setObjectName(QStringLiteral("cmdAbort"));
    cmdAbort_->setGeometry(Twips::rect(7500, 180, 1035, 735));
    cmdAbort_->setAutoDefault(false);
    pnlDescription_ = Panels::textPanel(this, "pnlDescription", 150, 1140, 8445, 315);
    connect(cmdAbort_, &QPushButton::clicked, this, &fSearchProcess::cmdAbort_Click);
    ButtonKeys::enterClicksFocusedButton(this);
    WindowFont::apply(this);
}

// The window lives on the stack for one scan. After a stop or a failure `skipped` keeps what the
// caller had in it, while `list` is null.
bool fSearchProcess::SearchSourceFiles(QWidget* owner, const QString& root, cGroupItemsPtr& list,
                                       QStringList* skipped) {
    fSearchProcess window;
    const bool completed = window.run(owner, root, list);
    if (completed && skipped) *skipped = window.skipped_;
    return completed;
}

QString fSearchProcess::SkippedText(const fs::SkippedEntry& entry) {
    using Reason = fs::SkippedEntry::Reason;
    static const struct {
        Reason reason;
        const char* text;
    } kTexts[] = {
        {Reason::UnrepresentableName, "Windows のファイル名にできない名前のため取得していません："},
        {Reason::FoldedName, "大文字小文字だけが違う名前と重なるため取得していません："},
        {Reason::LinkedFolder, "シンボリックリンクのフォルダのため取得していません："},
        {Reason::LinkedOutside, "コンバート元の外へのリンクのため取得していません："},
        {Reason::UnreadableFolder, "読み取れないフォルダのため取得していません："},
    };
    for (const auto& known : kTexts)
        if (known.reason == entry.reason) return QString::fromUtf8(known.text) + entry.nativePath;
    // A reason without a row in the table still reports its path, only without a prefix.
    return entry.nativePath;
}

// A folder left out matters where it would have been listed: the root, or a data folder.
bool fSearchProcess::wouldBeListed(const QString& nativeFolder, const rx::RegExp& filter) const {
    // The path the folder would have, its parent being a folder the walk could name.
    const QFileInfo native(nativeFolder);
    QString path;
    try {
        // Just the parent is converted: the folder's own name may be the very part without a
        // Windows form, so it is appended as it stands for the filter to test.
        path = AddBackslash(fs::toWindows(native.path())) + native.fileName();
    } catch (const vb::VbError&) {
        // Without a Windows form of the parent there is no path to test, and the folder counts as
        // one that would not be listed.
        return false;
    }
    return filter.Test(path) || isRoot(path);
}

bool fSearchProcess::isRoot(const QString& folder) const {
    return RemoveBackslash(folder).compare(RemoveBackslash(root_), Qt::CaseInsensitive) == 0;
}

void fSearchProcess::noteSkipped(const fs::SkippedEntries& folders, const fs::SkippedEntries& files,
                                 const rx::RegExp& filter) {
    const QString label = QStringLiteral("[fSearchProcess.SearchFolders] ");
    fs::SkippedEntries kept;
    for (const fs::SkippedEntry& folder : folders) {
        if (wouldBeListed(folder.nativePath, filter)) {
            kept.push_back(folder);
        } else if (folder.error) {
            // No conversion reads it: the scan goes on without it.
            Logger().DebugOut(label + SkippedText(folder) + QStringLiteral(" (") +
                              folder.error->description() + u')');
        }
    }
    // Files need no filter test here, since listFiles gathered them from listed folders only. They
    // follow the folders in the text handed to the caller.
    kept.insert(kept.end(), files.begin(), files.end());
    for (const fs::SkippedEntry& entry : kept) {
        skipped_.append(SkippedText(entry));
        if (entry.error)
            Logger().WarnOut(label + skipped_.last(), *entry.error);
        else
            Logger().WarnOut(label + skipped_.last());
    }
}

rx::RegExp fSearchProcess::FolderFilter(const QString& root) {
    rx::RegExp filter;
    filter.setIgnoreCase(true);
    filter.setPattern(QStringLiteral("^") + cFileUtilities::EscapeRegExp(RemoveBackslash(root)) +
                      QString::fromLatin1(kDataFolders));
    return filter;
}

bool fSearchProcess::run(QWidget* owner, const QString& root, cGroupItemsPtr& list) {
    aborted_ = false;
    setWindowTitle(QStringLiteral("コンバート元の情報を取得中です"));
    pnlMessage_->clear();
    pnlDescription_->clear();
    pnlProgress_->setValue(0);
    WindowPlacement::showOver(this, owner);
    // isRoot compares with this, so it must be set before SearchFolders runs.
    root_ = root;
    vb::DoEventsNow();
    const bool result = SearchFolders(root, list, FolderFilter(root));
    // A close() here would run closeEvent and put the stop question after a finished scan.
    hide();
    return result;
}

bool fSearchProcess::SearchFolders(const QString& root, cGroupItemsPtr& list, const rx::RegExp& filter) {
    // Any other holder of the old list sees it emptied too; the scan then fills a new object.
    if (list) list->Clear();
    list = std::make_shared<cGroupItems>();
    pnlMessage_->setText(fs::displayText(win::PathCompactPathEx(
        QStringLiteral("場所 ") + AddBackslash(root) + QStringLiteral(" のファイル情報を取得してます。"),
        kMessageBytes)));
    cStopWatch watch;
    watch.StartNew();
    paintNow();
    // Stays false when an exception leaves the block early, so a failure takes the same way out as
    // a stop.
    bool completed = false;
    try {
        fs::SkippedEntries skippedFolders;
        std::vector<ReadFolder> tree = readTree(root, skippedFolders);
        listedSize_ = 0;
        lastListed_.clear();
        display_.reset();
        skippedFiles_.clear();
        skipped_.clear();
        // Ends at the first folder that returns false, which happens only on a stop. A stop during
        // readTree leaves a shortened tree, and aborted_ then makes the first SearchFolder call
        // return false.
        completed = std::all_of(tree.begin(), tree.end(), [&](ReadFolder& read) {
            return SearchFolder(read.folder, read.contents, *list, filter);
        });
        // Forced, because the last file may have fallen between two paced updates.
        showListed(true);
        if (completed) noteSkipped(skippedFolders, skippedFiles_, filter);
    } catch (const vb::VbError& error) {
        MessageBoxService().Show(QStringLiteral("【Err.Number】") + QString::number(error.number()) +
                                     QStringLiteral("\r\n【Err.Description】") + error.description(),
                                 IMessageBox::vbCritical, kTitle);
        Logger().WarnOut(QStringLiteral("[fSearchProcess.SearchFolders]"), error);
    }
    watch.Stoped();
    Logger().DebugOut(QStringLiteral("SearchFolders->") + QString::number(watch.ElapsedMilliseconds()));
    if (completed && !aborted_) return true;
    // Stopped or failed: the caller gets no list rather than part of one.
    list->Clear();
    list.reset();
    return false;
}

// The result says whether to go on, not whether the folder was listed: a folder the filter drops
// also returns true.
bool fSearchProcess::SearchFolder(const QString& folder, fs::FolderContents& contents, cGroupItems& list,
                                  const rx::RegExp& filter) {
    if (aborted_) return false;
    const bool listed = filter.Test(folder) || isRoot(folder);
    if (!listed) {
        Logger().DebugOut(folder + QStringLiteral(" はスキップしました"));
        return true;
    }
    return listFiles(folder, contents, list);
}

bool fSearchProcess::listFiles(const QString& folder, fs::FolderContents& contents, cGroupItems& list) {
    // Added before the files are looked at, so a listed folder without files still gets its empty
    // group.
    auto group = list.Add(QString(), folder);
    skippedFiles_.insert(skippedFiles_.end(), contents.skippedFiles.begin(), contents.skippedFiles.end());
    for (qsizetype i = 0; i < contents.files.size(); ++i) {
        if (aborted_) return false;
        const QString path = AddBackslash(folder) + contents.files[i];
        Logger().DebugOut(QStringLiteral("Targetfile=") + path);
        // files and sizes run in parallel, one index serving both.
        const qint64 size = contents.sizes[size_t(i)];
        group->cSubItems().Add(QString(), path)->setValue(size);
        listedSize_ += size;
        lastListed_ = path;
        // This is where a click on the stop button gets handled. The loop tests aborted_ before
        // the next file, and the return below catches a stop that came during the last one.
        vb::DoEvents();
        showListed(false);
    }
    return !aborted_;
}

void fSearchProcess::showListed(bool now) {
    if (lastListed_.isEmpty() || !(now || display_.due())) return;
    // totalSize_ also counts the folders the filter drops, so the bar can end short of full: with
    // 1200 bytes read and 900 of them in listed folders, it ends at about 75.
    const qint16 percent = cProcessProgress::Percent(listedSize_, totalSize_);
    pnlProgress_->setValue(std::clamp<int>(percent, 0, 100));
    pnlDescription_->setText(fs::displayText(win::PathCompactPathEx(
        QStringLiteral("ファイル ") + lastListed_ + QStringLiteral(" を取得しています。"),
        kDescriptionBytes)));
    display_.passed();
}

std::vector<fSearchProcess::ReadFolder> fSearchProcess::readTree(const QString& root,
                                                                 fs::SkippedEntries& skippedFolders) {
    std::vector<ReadFolder> tree;
    totalSize_ = 0;
    fs::walkContents(
        root,
        [&](const QString& folder, fs::FolderContents& contents) {
            // Must come before the move on the next line, which takes the sizes away with the
            // contents.
            for (const qint64 size : contents.sizes) totalSize_ += size;
            tree.push_back({folder, std::move(contents)});
            vb::DoEvents();
            // False ends the walk. The folder just read is already in the tree by then, but
            // SearchFolders discards the list after a stop.
            return !aborted_;
        },
        &skippedFolders);
    return tree;
}

// Polls until the window is exposed or kMappingWait has passed, so a window that is not mapped
// delays the scan by about half a second and does not block it. repaint then draws at once instead
// of queueing a paint event, as the read that follows may not serve events for a while.
void fSearchProcess::paintNow() {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        vb::DoEventsNow();
        const QWindow* window = windowHandle();
        // A widget without a native window has a null handle, and there is nothing to wait for.
        if (!window || window->isExposed() || waited.elapsed() >= kMappingWait) break;
        QThread::msleep(kMappingPoll);
    }
    repaint();
}

// Called from an event handler that runs inside the scan's own event calls, so the scan stands
// still until the user answers.
bool fSearchProcess::askStop() {
    return MessageBoxService().Show(QStringLiteral("ファイル取得中です。\r\n中止してもよろしいですか？"),
                                    IMessageBox::vbYesNo | IMessageBox::vbQuestion,
                                    kTitle) == IMessageBox::vbYes;
}

// Only sets the flag; the scan unwinds by itself when it next tests it. Once a stop is agreed,
// further clicks do not ask again.
void fSearchProcess::cmdAbort_Click() {
    if (aborted_) return;
    if (askStop()) aborted_ = true;
}

void fSearchProcess::closeEvent(QCloseEvent* event) {
    // The scan itself never closes the window (it hides it), so a close comes from the user.
    if (aborted_) {
        event->accept();
        return;
    }
    if (askStop()) {
        // Accepting the close merely hides the window. The object stays alive on the stack of
        // SearchSourceFiles, so the scan can go on using its members until it sees the flag.
        aborted_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void fSearchProcess::keyPressEvent(QKeyEvent* event) {
    // Escape acts as the stop button and goes no further; other keys get the default handling.
    if (event->key() == Qt::Key_Escape) {
        cmdAbort_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}
