// The file loop shared by every settings and flyer conversion.
#include "fileconv/cZelkFileConvertCore.h"

#include "services/cFileUtilities.h"
#include "services/cLogger2.h"

cZelkFileConvertCore::Exit cZelkFileConvertCore::convertFiles(const QString& procedure, const cSubItems& files,
                                                              bool checkList, const Conversion& convert) {
    return convertFiles(
        procedure, files,
        [&](const QString& source, const QString& target) {
            return CheckConvertTarget(source, target, forceOverride_, checkList);
        },
        convert);
}

cZelkFileConvertCore::Exit cZelkFileConvertCore::convertFiles(const QString& procedure, const cSubItems& files,
                                                              const SkipTest& skipTest, const Conversion& convert) {
    const qint32 total = files.Count();
    qint32 done = 0;
    for (const cSubItemPtr& entry : files) {
        if (abort_) return Exit::Aborted;
        const QString source = entry->Name();
        const QString target = targetOf(*entry);
        Logger().DebugOut(source);
        Logger().DebugOut(target);
        const bool skip = skipTest(source, target);
        ++done;
        if (skip) {
            describe(ProgressCountText(total, done) + source + QStringLiteral(" を除外しました。"));
        } else {
            Logger().DebugOut(QStringLiteral("Processing..."));
            ensureFolderOf(target);
            convert(source, target);
            utilities_->WriteVersionMark(target);
            Logger().DebugOut(QStringLiteral("1個のファイルをコンバートしました"));
            describe(ProgressCountText(total, done) + source + QStringLiteral(" をコンバートしました。"));
            RegisterProcessed(source, target, 1);
        }
        updateSecondary(done, total);
    }
    Logger().InfoOut(procedure + QStringLiteral(" - count:") + QString::number(done));
    return Exit::Finished;
}
