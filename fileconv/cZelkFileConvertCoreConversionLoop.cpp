// The file loop shared by every settings and flyer conversion.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/DisplayPath.h"
#include "platform/profile/PrivateProfile.h"
#include "services/RunShortfalls.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"

#include <QScopeGuard>
#include <tuple>
#include <utility>

// Runs a list of old files through one conversion, entry by entry, and reports progress as it
// goes. Two overloads wrap a plain convert callback into steps that report Converted::Target, then
// hand over to the overload that takes ConversionSteps and holds the loop. That loop finds the
// target, decides whether to skip, converts, and lets the returned value settle stamping and
// registration. While a step runs, conversionSince_ holds the entry's mark, so a step that calls
// stampConverted itself stamps against the same starting point as the loop would.
cZelkFileConvertCore::Exit cZelkFileConvertCore::convertFiles(const QString& procedure,
                                                              const cSubItems& files, bool checkList,
                                                              const Conversion& convert) {
    ConversionSteps steps;
    steps.convert = [&](const QString& source, const QString& target) {
        convert(source, target);
        return Converted::Target;
    };
    return convertFiles(procedure, files, checkList, steps);
}

// The true passed as checkList matters just when skipTest is empty: a skip step that is set
// replaces CheckConvertTarget altogether.
cZelkFileConvertCore::Exit cZelkFileConvertCore::convertFiles(const QString& procedure,
                                                              const cSubItems& files,
                                                              const SkipTest& skipTest,
                                                              const Conversion& convert) {
    ConversionSteps steps;
    steps.skip = skipTest;
    steps.convert = [&](const QString& source, const QString& target) {
        convert(source, target);
        return Converted::Target;
    };
    return convertFiles(procedure, files, true, steps);
}

cZelkFileConvertCore::Exit cZelkFileConvertCore::convertFiles(const QString& procedure,
                                                              const cSubItems& files, bool checkList,
                                                              const ConversionSteps& steps) {
    const qint32 total = files.Count();
    qint32 done = 0;
    for (const cSubItemPtr& entry : files) {
        // Abort is looked at between entries, so a conversion already under way runs to its end
        // first.
        if (abort_) return Exit::Aborted;
        const QString source = entry->Name();
        convertingFile_ = source;
        const QString target = steps.target ? steps.target(*entry) : targetOf(*entry);
        Logger().DebugOut(source);
        Logger().DebugOut(target);
        const bool skip = steps.skip ? steps.skip(source, target)
                                     : CheckConvertTarget(source, target, forceOverride_, checkList);
        // Passed-over entries count too, so progress reaches total and the final log line gives
        // entries handled, not files converted.
        ++done;
        Converted made = Converted::PassedOver;
        // Taken before the folder is made and the step runs, so the stamp's mark precedes whatever
        // this entry defers.
        const quint64 since = fs::deferredMark();
        // The skip test comes first because lacksSettings also warns and records a shortfall,
        // which a skipped file must not cause.
        if (!skip && !lacksSettings(procedure, source)) {
            Logger().DebugOut(QStringLiteral("Processing..."));
            copyEngine_.ensureFolderOf(target);
            // A conversion nested in this one (a preset a settings value names) keeps its own.
            const auto outer = std::make_pair(std::exchange(conversionSince_, since),
                                              std::exchange(stampWithin_, QString()));
            // The guard puts the outer values back even when the step throws; otherwise
            // stampConverted would go on using the mark of a finished conversion.
            const auto restore = qScopeGuard([&] { std::tie(conversionSince_, stampWithin_) = outer; });
            made = steps.convert(source, target);
        }
        if (made == Converted::PassedOver) {
            describe(ProgressCountText(total, done) + source + QStringLiteral(" を除外しました。"));
        } else {
            // Target is stamped and registered here, Unstamped is registered without a stamp, and
            // other results except PassedOver are just reported as converted.
            if (made == Converted::Target) utilities_->WriteVersionMark(target, since);
            Logger().DebugOut(QStringLiteral("1個のファイルをコンバートしました"));
            describe(ProgressCountText(total, done) + source + QStringLiteral(" をコンバートしました。"));
            if (made == Converted::Target || made == Converted::Unstamped)
                RegisterProcessed(source, target, 1);
        }
        updateSecondary(done, total);
    }
    convertingFile_.clear();
    Logger().InfoOut(procedure + QStringLiteral(" - count:") + QString::number(done));
    return Exit::Finished;
}

void cZelkFileConvertCore::stampConverted(const QString& target, profile::FileEdits* edits) {
    // Outside a running conversion there is no mark to reuse. With edits, deferred work is synced
    // first and a fresh mark taken after it; without edits, the overload that needs no mark does
    // the job.
    if (!conversionSince_) {
        if (edits) {
            fs::syncDeferred();
            utilities_->WriteVersionMark(*edits, target, fs::deferredMark());
        } else {
            utilities_->WriteVersionMark(target);
        }
        return;
    }
    if (edits)
        utilities_->WriteVersionMark(*edits, target, *conversionSince_);
    else
        utilities_->WriteVersionMark(target, *conversionSince_);
}

// An old file with text but no section gives every read its default: converting it would stamp a
// target that holds none of its settings, and a rerun after its repair would pass that target over.
bool cZelkFileConvertCore::lacksSettings(const QString& procedure, const QString& source) const {
    if (!profile::lacksSections(source)) return false;
    const QString line = label(procedure) + u' ' + fs::displayPath(source) +
                         QStringLiteral(" にセクションが見つからないため、コンバートしていません。");
    Logger().WarnOut(line);
    Shortfalls().Add(line);
    return true;
}
