// Data folders copied file by file without any change.
#include "fileconv/cZelkFileConvertCore.h"

#include "services/cFileUtilities.h"
#include "services/cLogger2.h"

// A "b_" or "t_" in front of the old folder lies outside the capture, so the target drops it.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kAgent = {
    "DoAgent", R"(\\(?:b_|t_)?agent)", R"(\\(?:b_|t_)?(agent\\.*)$)", "コピー中 → Agentフォルダ"};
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
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kInquiry = {
    "DoInquiry", R"(\\inquiry)", R"(\\(inquiry\\.*)$)", "コピー中 → Inquiryフォルダ"};
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kFileManager = {
    "DoFileManager", R"(\\filemanager)", R"(\\(filemanager\\.*)$)", "コピー中 → FileManagerフォルダ"};
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kCustFileManager = {
    "DoCustFileManager", R"(\\custfilemanager)", R"(\\(custfilemanager\\.*)$)",
    "コピー中 → CustFileManagerフォルダ"};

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
    const QString procedure = QString::fromUtf8(folder.procedure);
    return runProcedure(procedure, [&] {
        const QString old = oldFolderPattern();
        if (!utilities_->AnyGroupNameMatches(oldApplicationFiles_.get(),
                                             old + QString::fromUtf8(folder.folderPattern)))
            return Exit::NothingToDo;
        beginSecondary(QString::fromUtf8(folder.caption));
        cGroupItemsPtr list;
        const cSubItemsPtr files = GetMatchFiles(old + QString::fromUtf8(folder.filePattern), list);
        if (!files) return Exit::NothingToDo;
        return copyFiles(procedure, *files);
    });
}

cZelkFileConvertCore::Exit cZelkFileConvertCore::copyFiles(const QString& procedure, const cSubItems& files) {
    const qint32 total = files.Count();
    qint32 done = 0;
    for (const cSubItemPtr& entry : files) {
        if (abort_) return Exit::Aborted;
        const QString source = entry->Name();
        const QString target = targetOf(*entry);
        Logger().DebugOut(source);
        Logger().DebugOut(target);
        const bool skip = CheckCopyTarget(source, target, forceOverride_, true);
        ++done;
        if (skip) {
            describe(ProgressCountText(total, done) + source + QStringLiteral(" を除外しました。"));
        } else {
            Logger().DebugOut(QStringLiteral("Processing..."));
            CopyFileOverwrite(source, target, true);
            describe(ProgressCountText(total, done) + source + QStringLiteral(" をコピーしました。"));
        }
        updateSecondary(done, total);
    }
    Logger().InfoOut(procedure + QStringLiteral(" - count:") + QString::number(done));
    return Exit::Finished;
}
