// The copy engine: the overwrite rule, the copy and the registration of every handled pair.
#include "fileconv/CopyEngine.h"

#include "platform/fs/CopyQueue.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SoleWriter.h"
#include "platform/text/CaseFold.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "services/cFileTimeStamp.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/mShlwVB.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace {

constexpr qint32 kReadOnly = 1;

const QString kMissing = QStringLiteral("ファイルが存在しないため処理しませんでした");
const QString kThumbs = QStringLiteral("Thumbs.dbファイルはスキップします");
const QString kAlreadyDone = QStringLiteral("既にコピー済みかコンバート済みのため処理しませんでした");
const QString kTargetNewer = QStringLiteral("更新日付が新しいため処理しませんでした");
const QString kStamped = QStringLiteral("コンバート済みのため処理しませんでした");
const QString kPasswordHead = QStringLiteral("[KAIIN_PASSWORD]");

// Member password files get their decisions logged at info level too.
bool isPasswordFile(const QString& path) {
    const QString extension = FindExtension(path, true);
    return extension == QStringLiteral(".htpasswd") || extension == QStringLiteral(".htaccess");
}

// The box has named a folder that could not be made; the copy into it fails as the path not found,
// naming the folder in the result too.
void makeFolder(const QString& folder) {
    if (!MakeSureDirectoryPathExists(folder)) return;
    throw vb::VbError(
        76, vb::standardDescription(76) + u'（' + fs::displayPath(RemoveBackslash(folder)) + u'）', folder);
}

}  // namespace

CopyEngine::CopyEngine(const cGroupItemsPtr& processedSourceFiles, const cGroupItemsPtr& processedTargetFiles,
                       cFileUtilities& utilities, cFileTimeStamp& timeStamp, FlyerConversion convertFlyer)
    : processedSourceFiles_(processedSourceFiles),
      processedTargetFiles_(processedTargetFiles),
      utilities_(utilities),
      timeStamp_(timeStamp),
      convertFlyer_(std::move(convertFlyer)) {}

void CopyEngine::expectNamesake(const QString& target) {
    if (!namesakes_.contains(target)) namesakes_.insert(target, QString());
}

QStringList CopyEngine::exchangeVanished(QStringList vanished) {
    return std::exchange(vanished_, std::move(vanished));
}

// The rule stays: the file copied last is the one kept. The user hears which file gave way to which.
void CopyEngine::noteWritten(const QString& source, const QString& target) {
    // Few selections name a target twice: most runs fold no path here.
    if (namesakes_.isEmpty()) return;
    const auto it = namesakes_.find(text::caseFolded(target));
    if (it == namesakes_.end()) return;
    const QString replaced = std::exchange(*it, source);
    if (replaced.isEmpty() || replaced == source) return;
    Logger().InfoOut(replaced + QStringLiteral(" は同じ名前の ") + source +
                     QStringLiteral(" で上書きされました。（") + target + QStringLiteral("）"));
    ResultText().AppendLine(fs::displayPath(replaced) + QStringLiteral(" は同じ名前の ") +
                            fs::displayPath(source) + QStringLiteral(" で上書きされました。"));
}

void CopyEngine::logSkip(const QString& source, const QString& reason) const {
    Logger().DebugOut(reason);
    if (!isPasswordFile(source)) return;
    Logger().InfoOut(kPasswordHead);
    Logger().InfoOut(reason);
    Logger().InfoOut(QStringLiteral("旧　") + source);
}

void CopyEngine::ensureFolderOf(const QString& path) const {
    const QString folder = FindPathName(path, false);
    if (fs::folderExists(folder)) return;
    makeFolder(folder);
    Logger().DebugOut(folder + QStringLiteral("フォルダを作成しました"));
}

void CopyEngine::noteVanished(const QString& source) {
    logSkip(source, kMissing);
    // Gone since the scan: the user must hear of it, so it is logged with its path and listed.
    Logger().InfoOut(kMissing);
    Logger().InfoOut(QStringLiteral("旧　") + source);
    // A grid layout looks at its source once for each file it writes.
    if (vanished_.isEmpty() || vanished_.last() != source) vanished_.append(source);
}

// Work the run was asked to do and could not: the run is not complete.
void CopyEngine::reportVanished(const QString& label) const {
    if (vanished_.isEmpty()) return;
    Shortfalls().Add(label + QStringLiteral(" 一覧の作成後に見つからなくなったファイル ") +
                     QString::number(vanished_.size()) + QStringLiteral(" 個は処理しませんでした。"));
    for (const QString& source : vanished_) Shortfalls().Add(QStringLiteral("  ") + fs::displayPath(source));
}

bool CopyEngine::isFlyer(const QString& path) {
    return path.endsWith(QStringLiteral(".adv"), Qt::CaseInsensitive);
}

// The target is the source as a copy left it: its time, or failing that its very bytes.
bool CopyEngine::stillACopy(const CopyPair& pair) {
    if (pair.target.modified == pair.source.modified) return true;
    return pair.target.size == pair.source.size &&
           fs::readFile(pair.target.path) == fs::readFile(pair.source.path);
}

CopyEngine::CopyPair CopyEngine::copyPair(const QString& source, const QString& target) {
    return {fs::FileStatus{.path = source}, fs::FileStatus{.path = target}};
}

fs::FileStatus CopyEngine::ensuredTarget(const QString& target) const {
    fs::FileStatus status = fs::fileStatus(target);
    if (status.folderFound) return status;
    const QString folder = FindPathName(target, false);
    makeFolder(folder);
    Logger().DebugOut(folder + QStringLiteral("フォルダを作成しました"));
    return fs::fileStatus(target);
}

bool CopyEngine::CheckCopyTarget(const QString& source, const QString& target, bool force, bool checkList) {
    CopyPair pair = copyPair(source, target);
    return skipCopy(pair, force, checkList);
}

bool CopyEngine::skipCopy(CopyPair& pair, bool force, bool checkList) {
    pair.source = fs::fileStatus(pair.source.path);
    const QString& source = pair.source.path;
    const QString& target = pair.target.path;
    if (!pair.source.isFile) {
        noteVanished(source);
        return true;
    }
    if (StripPath(source).compare(QStringLiteral("thumbs.db"), Qt::CaseInsensitive) == 0) {
        Logger().DebugOut(kThumbs);
        return true;
    }
    if (checkList && IsProcessed(source, true)) {
        logSkip(source, kAlreadyDone);
        return true;
    }
    pair.target = ensuredTarget(target);
    if (force || !pair.target.isFile) return false;
    // A flyer copied unconverted by an earlier version is converted now, however new it is; one that
    // is no longer that copy holds what the user made of it in the new version, and the time rule
    // below leaves it alone when it is the newer.
    if (isFlyer(source) && !utilities_.HasVersionMark(target) && stillACopy(pair)) return false;
    // Whole seconds since the epoch order as the local times do, without a zone lookup per file.
    const qint64 sourceTime = pair.source.modified;
    const qint64 targetTime = pair.target.modified;
    if (sourceTime > targetTime) return false;
    // An empty copy bearing its source's time is one a power cut tore before its bytes reached the
    // disk (copies are synced per step, not per file): it is copied again.
    if (sourceTime == targetTime && pair.target.size == 0 && pair.source.size > 0) return false;
    registerSized(source, pair.source.size, target, pair.target.size, 0);
    logSkip(source, kTargetNewer);
    return true;
}

bool CopyEngine::CheckConvertTarget(const QString& source, const QString& target, bool force,
                                    bool checkList) {
    // A vanished source has nothing to register: it is passed over as the copy passes it over.
    if (!fs::fileExists(source)) {
        noteVanished(source);
        return true;
    }
    if (!force && (utilities_.HasVersionMark(target) || convertedInThisRun(target))) {
        RegisterProcessed(source, target, 0);
        logSkip(source, kStamped);
        return true;
    }
    if (checkList && IsProcessed(source, true)) {
        logSkip(source, kAlreadyDone);
        return true;
    }
    ensureFolderOf(target);
    return false;
}

// A target this run converted counts as stamped, also while the stamp of the installation's own
// settings file waits for the end of the run: a second old file does not convert over it unforced.
bool CopyEngine::convertedInThisRun(const QString& target) const {
    const cSubItemPtr entry = processedTargetFiles_ ? processedTargetFiles_->FindFile(target) : nullptr;
    return entry && entry->Action() > 0;
}

bool CopyEngine::CopyFileOverwrite(const QString& source, const QString& target, bool registerPair) {
    CopyPair pair{fs::fileStatus(source), ensuredTarget(target)};
    copyOver(pair, registerPair);
    return true;
}

void CopyEngine::copyOver(CopyPair& pair, bool registerPair, std::function<void()> then) {
    const QString& source = pair.source.path;
    const QString& target = pair.target.path;
    // A flyer reaches the new installation converted, whichever folder copies it first.
    if (isFlyer(source)) {
        drainCopies();
        convertFlyer_(source, target, [&] {
            Logger().DebugOut(QStringLiteral("1個のファイルをコンバートしました"));
            if (registerPair) RegisterProcessed(source, target, 1);
            if (then) then();
        });
        return;
    }
    const bool replacing = pair.target.isFile;
    if (isPasswordFile(source)) {
        Logger().InfoOut(kPasswordHead);
        Logger().InfoOut(replacing ? QStringLiteral("ファイルを上書きコピーします。")
                                   : QStringLiteral("ファイルを新規登録します。"));
        Logger().InfoOut(QStringLiteral("最新　") + target);
        Logger().InfoOut(QStringLiteral("旧　") + source);
    }
    auto copied = [this, replacing, registerPair, then = std::move(then)](fs::FileStatus& from,
                                                                          fs::FileStatus& to) {
        if (replacing) Logger().DebugOut(QStringLiteral("1個のファイルを削除しました"));
        Logger().DebugOut(QStringLiteral("1個のファイルをコピーしました"));
        if (registerPair) registerSized(from.path, from.size, to.path, to.size, 1);
        if (then) then();
    };
    // The old target is replaced in one step, so a failed copy leaves it as it was; the copy bears
    // the source's time and is writable, as CopyTimeStamp would leave it.
    if (copies_) {
        // What is logged while the copy is in flight waits for the copy's own records, so that the
        // log reads file after file.
        struct Hold {
            bool followedUp = false;
            cLogger2::Held batch;
        };
        const auto hold = std::make_shared<Hold>();
        copies_->replaceByCopy(pair.source, pair.target,
                               [hold, copied = std::move(copied)](fs::FileStatus& from, fs::FileStatus& to) {
                                   hold->followedUp = true;
                                   {
                                       const cLogger2::Direct direct;
                                       copied(from, to);
                                   }
                                   Logger().Release(hold->batch);
                               });
        if (!hold->followedUp) hold->batch = Logger().HoldBack();
        return;
    }
    fs::replaceByCopy(pair.source, pair.target);
    copied(pair.source, pair.target);
}

void CopyEngine::drainCopies() {
    if (copies_) copies_->drain();
}

bool CopyEngine::inFlight(const QString& path) const {
    return copies_ && copies_->inFlight(path);
}

std::optional<qint32> CopyEngine::overlappedLoop(bool overlap,
                                                 const std::function<std::optional<qint32>()>& loop) {
    // Nothing else writes to the folders meanwhile: a folder looked at once is not looked at per file.
    fs::SoleWriter soleWriter;
    std::optional<fs::CopyQueue> queue;
    if (overlap) queue.emplace();
    const auto restore = qScopeGuard([this, outer = copies_] { copies_ = outer; });
    copies_ = queue ? &*queue : nullptr;
    const auto dropHeld = qScopeGuard([] { Logger().DropHeld(); });
    std::optional<qint32> done;
    try {
        done = loop();
    } catch (...) {
        // A copy before the failure that failed too is the one raised; else those are registered first.
        drainCopies();
        throw;
    }
    drainCopies();
    return done;
}

bool CopyEngine::CopyTimeStamp(const QString& source, const QString& target) {
    const QDateTime time = timeStamp_.GetLastWriteTime(source);
    utilities_.ClearFileAttribute(target, kReadOnly);
    // Set through the file layer itself: a time that cannot be set is an error here.
    fs::setLastWriteTime(target, time);
    return true;
}

void CopyEngine::registerIn(cGroupItems* list, const QString& path, qint32 action,
                            std::optional<qint64> size) const {
    if (!list) return;
    const QString folder = FindPathName(path, false);
    if (folder.isEmpty()) return;
    cSubItems& files = list->FindOrAddNamed(folder).item->cSubItems();
    cSubItemPtr entry;
    if (size) {
        const auto found = files.FindOrAddNamed(path);
        if (!found.added) return;
        entry = found.item;
    } else {
        // Measured before the entry is made: a file that cannot be measured is not registered.
        if (files.FindItem(1, path)) return;
        size = fs::fileSize(path);
        entry = files.Add(QString(), path);
    }
    entry->setValue(*size);
    entry->setAction(action);
}

void CopyEngine::RegisterProcessed(const QString& source, const QString& target, qint32 action) {
    registerSized(source, std::nullopt, target, std::nullopt, action);
}

void CopyEngine::registerSized(const QString& source, std::optional<qint64> sourceSize, const QString& target,
                               std::optional<qint64> targetSize, qint32 action) {
    // Pairs are registered in the order they were handed on, copies in flight first.
    drainCopies();
    registerIn(processedSourceFiles_.get(), source, action, sourceSize);
    registerIn(processedTargetFiles_.get(), target, action, targetSize);
    if (action > 0) noteWritten(source, target);
}

bool CopyEngine::IsProcessed(const QString& source, bool byFolder) {
    if (!processedSourceFiles_)
        throw vb::VbError(91,
                          QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"),
                          QStringLiteral("cZelkFileConvertCore"));
    bool found = false;
    if (byFolder) {
        const QString folder = FindPathName(source, false);
        if (folder.isEmpty()) return false;
        const cGroupItemPtr group = processedSourceFiles_->FindItem(1, folder);
        found = group && group->cSubItems().FindItem(1, source);
    } else {
        for (const cGroupItemPtr& group : *processedSourceFiles_)
            if ((found = group->cSubItems().FindItem(1, source) != nullptr)) break;
    }
    if (found) Logger().DebugOut(kAlreadyDone);
    return found;
}
