// Data folders copied file by file without any change.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/CopyQueue.h"
#include "platform/fs/FileSystem.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/mShlwVB.h"

#include <optional>

// A "b_" or "t_" in front of the old folder lies outside the capture, so the target drops it.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kAgent = {
    "DoAgent", R"(\\(?:b_|t_)?agent)", R"(\\(?:b_|t_)?(agent\\.*)$)", "コピー中 → Agentフォルダ"};
// The new path comes from the captured group: an old "\t_plan\a.dat" gives "plan\a.dat", and so
// does a plain "\plan\a.dat".
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kPlan = {
    "DoPlan", R"(\\(?:b_|t_)?plan)", R"(\\(?:b_|t_)?(plan\\.*)$)", "コピー中 → Planフォルダ"};
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kReins = {
    "DoReins", R"(\\(?:b_|t_)?reins)", R"(\\(?:b_|t_)?(reins\\.*)$)", "コピー中 → Reinsフォルダ"};
// Only the dated logs; the prefix of the file name stays.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kLog = {
    "DoLog", R"(\\(?:b_|t_)?log)", R"(\\(?:b_|t_)?(log\\(?:c_|b_|t_)2000-.*?\.log)$)",
    "コピー中 → Logフォルダ"};
// Numbered mail folders keep their number.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kMail = {
    "DoMail", R"(\\(?:b_|t_)?mail\d{0,})", R"(\\(?:b_|t_)?(mail\d{0,}\\.*)$)", "コピー中 → Mailフォルダ"};
// No optional prefix here: a folder named "b_inquiry" or "t_inquiry" does not fit, unlike the plan
// or mail folders.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kInquiry = {
    "DoInquiry", R"(\\inquiry)", R"(\\(inquiry\\.*)$)", "コピー中 → Inquiryフォルダ"};
// The backslash right before the name keeps "\custfilemanager" from fitting this pattern; that
// folder has its own entry below.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kFileManager = {
    "DoFileManager", R"(\\filemanager)", R"(\\(filemanager\\.*)$)", "コピー中 → FileManagerフォルダ"};
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kCustFileManager = {
    "DoCustFileManager", R"(\\custfilemanager)", R"(\\(custfilemanager\\.*)$)",
    "コピー中 → CustFileManagerフォルダ"};

// Windows keeps its icon library in the new installation's own copy.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kIcon = {
    .procedure = "DoIcon",
    .folderPattern = R"(\\(?:b_|t_)?icon)",
    .filePattern = R"(\\(?:b_|t_)?(icon\\.*)$)",
    .caption = "コピー中 → Iconフォルダ",
    .exclusions = {R"(\\cc_iclib\.dll$)"},
    .exclusionLog = "アイコンライブラリファイルはコピーされません",
    .excludeAfterCheck = true};
// prepareBeforeTest creates the new folder before the old one is looked for, so it is made even
// when there is nothing to copy.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kPlacement = {
    .procedure = "DoPlacement",
    .folderPattern = R"(\\(?:b_|t_)?placement)",
    .filePattern = R"(\\(?:b_|t_)?(placement\\.*)$)",
    .caption = "コピー中 → Placementフォルダ",
    .prepare = "Placement\\",
    .prepareBeforeTest = true};
// With no folder pattern the group test in copyFolderFiles is left out; whether there is work
// depends on the matching files alone.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kAdv = {"DoAdv", nullptr, R"(\\(adv\\.*)$)",
                                                                     "コピー中 → Advフォルダ"};
// The video folders are rebuilt by the new installation.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kPlugin = {
    .procedure = "DoPlugin",
    .folderPattern = R"(\\plugin)",
    .filePattern = R"(\\(plugin\\.*)$)",
    .caption = "コピー中 → pluginフォルダ",
    .prepare = "plugin\\",
    .exclusions = {R"(\\plugin\\youtubedata\\*)", R"(\\plugin\\youtubemov\\*)", R"(\\plugin\\youtubepic\\*)"},
    .exclusionLog = "YouTubedataフォルダ内のファイルはコピーされません"};
// The exclusion is tied to the end of the name: "zipup\a.zip" stays behind, "zipup\a.zip.txt" is
// not excluded. The new folder is created once the old one is found, even if that holds nothing
// but archives.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kZipup = {
    .procedure = "DoZipup",
    .folderPattern = R"(\\zipup)",
    .filePattern = R"(\\(zipup\\.*)$)",
    .caption = "コピー中 → zipupフォルダ",
    .prepare = "zipup",
    .exclusions = {R"(\\zipup\\.*?\.zip$)"},
    .exclusionLog = "zipupフォルダ内のzipファイルはコピーされません"};

// The library is tested after skipCopy here, so its log line appears only when the file would
// otherwise have been copied.
ProcedureResult cZelkFileConvertCore::DoIcon() {
    return copyFolder(kIcon);
}

ProcedureResult cZelkFileConvertCore::DoPlacement() {
    return copyFolder(kPlacement);
}

ProcedureResult cZelkFileConvertCore::DoAdv() {
    return copyFolder(kAdv);
}

ProcedureResult cZelkFileConvertCore::DoPlugin() {
    return copyFolder(kPlugin);
}

ProcedureResult cZelkFileConvertCore::DoZipup() {
    return copyFolder(kZipup);
}

// Takes two named databases, not the whole folder. One that is not found is passed over by
// DataBaseCopy, and the step still ends as finished.
ProcedureResult cZelkFileConvertCore::DoDb() {
    return runProcedure(QStringLiteral("DoDb"), [&] {
        const QString old = oldFolderPattern();
        if (!utilities_->AnyGroupNameMatches(oldApplicationFiles_.get(), old + QStringLiteral(R"(\\db)")))
            return Exit::NothingToDo;
        DataBaseCopy(old + QStringLiteral(R"(\\(db\\GoogleCalenderDB.mdb)$)"),
                     QStringLiteral("GoogleCalenderDB"));
        DataBaseCopy(old + QStringLiteral(R"(\\(db\\StepmailLogDB.mdb)$)"), QStringLiteral("StepmailLogDB"));
        return Exit::Finished;
    });
}

void cZelkFileConvertCore::DataBaseCopy(const QString& pattern, const QString& name) {
    // copyFiles needs a FolderCopy and takes the procedure name from it for the count line.
    // Patterns and caption stay null because copyFolderFiles, which reads them, is bypassed.
    static const FolderCopy kDatabase = {"DataBaseCopy", nullptr, nullptr, nullptr};
    cGroupItemsPtr list;
    const cSubItemsPtr files = GetMatchFiles(pattern, list);
    if (!files) return;
    beginSecondary(QStringLiteral("コピー中 → ") + name);
    if (copyFiles(kDatabase, *files) == Exit::Finished) endSecondary();
}

ProcedureResult cZelkFileConvertCore::DoAgent() {
    return copyFolder(kAgent);
}

ProcedureResult cZelkFileConvertCore::DoPlan() {
    return copyFolder(kPlan);
}

ProcedureResult cZelkFileConvertCore::DoReins() {
    return copyFolder(kReins);
}

ProcedureResult cZelkFileConvertCore::DoLog() {
    return copyFolder(kLog);
}

ProcedureResult cZelkFileConvertCore::DoMail() {
    return copyFolder(kMail);
}

ProcedureResult cZelkFileConvertCore::DoInquiry() {
    return copyFolder(kInquiry);
}

ProcedureResult cZelkFileConvertCore::DoFileManager() {
    return copyFolder(kFileManager);
}

ProcedureResult cZelkFileConvertCore::DoCustFileManager() {
    return copyFolder(kCustFileManager);
}

ProcedureResult cZelkFileConvertCore::copyFolder(const FolderCopy& folder) {
    // fileInHand_ is read when the callback runs, so it names the file that fileLoop reached last.
    const auto logFileInHand = [&](long errorNumber) {
        Logger().WarnOut(QStringLiteral("ERR_FILE:") + fileInHand_, errorNumber);
    };
    return runProcedure(
        QString::fromUtf8(folder.procedure), [&] { return copyFolderFiles(folder); },
        folder.logFileInHand ? std::function<void(long)>(logFileInHand) : nullptr);
}

// Finds out whether there is anything to copy and leaves the files to copyFiles. It ends with
// nothing to do when no old folder fits or when GetMatchFiles gives no list.
cZelkFileConvertCore::Exit cZelkFileConvertCore::copyFolderFiles(const FolderCopy& folder) {
    // Cleared first, so that a failure before the first file does not name a file of an earlier
    // step.
    fileInHand_.clear();
    const QString old = oldFolderPattern();
    if (folder.prepareBeforeTest) prepareFolder(folder);
    if (folder.folderPattern &&
        !utilities_->AnyGroupNameMatches(oldApplicationFiles_.get(),
                                         old + QString::fromUtf8(folder.folderPattern)))
        return Exit::NothingToDo;
    // Created once the old folder is known to exist, so an installation that never had it gets no
    // empty one.
    if (!folder.prepareBeforeTest) prepareFolder(folder);
    beginSecondary(QString::fromUtf8(folder.caption));
    cGroupItemsPtr list;
    const cSubItemsPtr files = GetMatchFiles(old + QString::fromUtf8(folder.filePattern), list);
    if (!files) return Exit::NothingToDo;
    return copyFiles(folder, *files);
}

// A copy whose rewrite failed bears its source's time: an old one instead keeps a later run from
// taking it for done.
void cZelkFileConvertCore::rewriteCopy(const FolderCopy& folder, const QString& source,
                                       const QString& target) {
    // Any exception type is caught and the same one goes on to the caller; the target is marked
    // before that.
    try {
        (this->*folder.afterCopy)(source, target);
    } catch (...) {
        markOutdated(target);
        throw;
    }
}

void cZelkFileConvertCore::prepareFolder(const FolderCopy& folder) const {
    if (!folder.prepare) return;
    // The final backslash is taken off, so "plugin\" and "zipup" are handled alike.
    const QString path = AddBackslash(ProgramFolder()) + RemoveBackslash(QString::fromUtf8(folder.prepare));
    if (!fs::folderExists(path)) MakeSureDirectoryPathExists(path);
}

// Tested on the part below the program folder, so that a program folder whose own path happens to
// fit an exclusion ("\plugin\youtubedata\...") does not exclude every file.
bool cZelkFileConvertCore::excluded(const FolderCopy& folder, const cSubItem& entry) const {
    // The patterns start with a backslash and the tag does not: "zipup\a.zip" is tested as
    // "\zipup\a.zip".
    const QString below = QLatin1Char('\\') + entry.Tag();
    for (const char* pattern : folder.exclusions) {
        if (pattern && utilities_->RegExpTest(below, QString::fromUtf8(pattern))) {
            Logger().DebugOut(QString::fromUtf8(folder.exclusionLog));
            return true;
        }
    }
    return false;
}

// Turns the answer of the loop into an exit: no value means aborted, which also leaves out
// afterLoop and the count line.
cZelkFileConvertCore::Exit cZelkFileConvertCore::copyFiles(const FolderCopy& folder, const cSubItems& files) {
    fileInHand_.clear();
    // A folder that rewrites each copy reads what the copy wrote, and one that names the file in hand
    // on a failure must know it when the failure is raised: those copy one file at a time.
    const std::optional<qint32> done = copyEngine_.overlappedLoop(!folder.afterCopy && !folder.logFileInHand,
                                                                  [&] { return fileLoop(folder, files); });
    if (!done) return Exit::Aborted;
    if (folder.afterLoop) (this->*folder.afterLoop)();
    Logger().InfoOut(QString::fromUtf8(folder.procedure) + QStringLiteral(" - count:") +
                     QString::number(*done));
    return Exit::Finished;
}

// Returns the number of entries gone through, skipped ones included. An empty list gives 0, which
// stays distinct from the missing value of an abort.
std::optional<qint32> cZelkFileConvertCore::fileLoop(const FolderCopy& folder, const cSubItems& files) {
    const qint32 total = files.Count();
    qint32 done = 0;
    for (const cSubItemPtr& entry : files) {
        // Asked between files, so this test does not break off a file already begun.
        if (abort_) return std::nullopt;
        const QString source = entry->Name();
        fileInHand_ = source;
        // A quiet exclusion leaves before the target is worked out and without a message, but it
        // still counts, so that the progress can reach the total.
        if (folder.quietExclusion && excluded(folder, *entry)) {
            updateSecondary(++done, total);
            continue;
        }
        const QString target = targetOf(*entry);
        Logger().DebugOut(source);
        Logger().DebugOut(target);
        CopyPair pair = CopyEngine::copyPair(source, target);
        // The checks never look at a file a copy in flight reads or writes.
        if (copyEngine_.inFlight(source) || copyEngine_.inFlight(target)) copyEngine_.drainCopies();
        // The exclusion comes before skipCopy, or after it with excludeAfterCheck. A file ruled
        // out by the first test is not put to the second.
        bool skip = !folder.quietExclusion && !folder.excludeAfterCheck && excluded(folder, *entry);
        if (!skip) skip = copyEngine_.skipCopy(pair, forceOverride_, true);
        if (!skip && folder.excludeAfterCheck) skip = excluded(folder, *entry);
        ++done;
        // Built before the copy starts, so the message bears this file's own number even when it
        // is shown later.
        const QString count = ProgressCountText(total, done);
        if (skip) {
            describe(count + source + QStringLiteral(" を除外しました。"));
        } else {
            Logger().DebugOut(QStringLiteral("Processing..."));
            if (folder.afterCopy) {
                // Copied without a callback: the rewrite works on the copy, and the message waits
                // until the rewrite has succeeded.
                copyEngine_.copyOver(pair, true);
                rewriteCopy(folder, source, target);
                describe(count + source + QStringLiteral(" をコピーしました。"));
            } else {
                // count and source are captured by value, because the copy may still be in flight
                // when the loop has moved on to the next file.
                copyEngine_.copyOver(pair, true, [this, count, source] {
                    describe(count + source + QStringLiteral(" をコピーしました。"));
                });
            }
        }
        // Counts files handed over, so with overlapped copies the progress may run ahead of the
        // last finished copy.
        updateSecondary(done, total);
    }
    return done;
}
