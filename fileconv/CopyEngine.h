#pragma once

#include "platform/fs/FileSystem.h"
#include "services/cGroupItems.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class cFileTimeStamp;
class cFileUtilities;
namespace fs {
class CopyQueue;
}

// The folder core's copy engine: the overwrite rule, the copy and the registration of every pair it
// handles in the run's processed lists, and the sources found gone since the scan. The core owns it
// and keeps the system's procedures (CheckCopyTarget, CopyFileOverwrite, RegisterProcessed, ...) that
// lead here.
class CopyEngine {
public:
    // How a flyer reaches its target: converted, never copied as it is; then (its log line, its
    // registration, the loop's own step) runs inside the conversion's scope.
    using FlyerConversion =
        std::function<void(const QString& source, const QString& target, const std::function<void()>& then)>;
    // The lists are the core's, read as they stand at each call.
    CopyEngine(const cGroupItemsPtr& processedSourceFiles, const cGroupItemsPtr& processedTargetFiles,
               cFileUtilities& utilities, cFileTimeStamp& timeStamp, FlyerConversion convertFlyer);
    CopyEngine(const CopyEngine&) = delete;
    CopyEngine& operator=(const CopyEngine&) = delete;

    // A pair the copy engine looks at once: the rule decides on these statuses and the copy reuses
    // them, so that each file is resolved and read once.
    struct CopyPair {
        fs::FileStatus source;
        fs::FileStatus target;  // taken once the source passed the first tests, after ensureFolderOf
    };
    // A pair not looked at yet: skipCopy looks at the source first, at the target once it must.
    static CopyPair copyPair(const QString& source, const QString& target);

    // True: leave the pair alone. A target at least as new is registered with action 0.
    bool CheckCopyTarget(const QString& source, const QString& target, bool force, bool checkList);
    // True: leave the pair alone. A target already stamped is registered with action 0.
    bool CheckConvertTarget(const QString& source, const QString& target, bool force, bool checkList);
    // Replaces the target by a copy keeping the source's last-write time, not read-only.
    bool CopyFileOverwrite(const QString& source, const QString& target, bool registerPair);
    bool CopyTimeStamp(const QString& source, const QString& target);
    // Adds each path to its list once; an entry already there keeps its action and size.
    void RegisterProcessed(const QString& source, const QString& target, qint32 action);
    bool IsProcessed(const QString& source, bool byFolder);

    // CheckCopyTarget and CopyFileOverwrite over a pair; copyOver takes a pair skipCopy passed.
    bool skipCopy(CopyPair& pair, bool force, bool checkList);
    // then runs once the copy is registered: at once, or with a copy queue alive, when the queue
    // follows the copy up.
    void copyOver(CopyPair& pair, bool registerPair, std::function<void()> then = {});
    // Follows up every copy the loop in hand has queued: before a decision or registration that must
    // come after theirs.
    void drainCopies();
    // Whether a copy from or to the path is out on the loop's queue, not followed up yet.
    bool inFlight(const QString& path) const;
    // Runs a copy loop whose copies overlap on the copy workers when overlap is true: nothing else
    // writes to the folders meanwhile, every copy the loop asked for is followed up before this
    // returns (the first failure raised), and what was logged of files behind a failed copy is dropped.
    std::optional<qint32> overlappedLoop(bool overlap, const std::function<std::optional<qint32>()>& loop);
    void ensureFolderOf(const QString& path) const;
    // A target this run converted, which counts as stamped.
    bool convertedInThisRun(const QString& target) const;

    // The target that several files of a selection name, case-blind: whichever is written there
    // last is the one kept, and the user hears which gave way to which.
    void expectNamesake(const QString& target);
    // The sources found gone so far, replaced by the given ones: a procedure keeps its own.
    QStringList exchangeVanished(QStringList vanished);
    // The shortfall lines, under the label, for the sources found gone: the count, then each, natively.
    void reportVanished(const QString& label) const;

private:
    void logSkip(const QString& source, const QString& reason) const;
    // A source listed by the scan that no longer exists: logged at info level and kept for the
    // procedure's shortfall lines.
    void noteVanished(const QString& source);
    static bool isFlyer(const QString& path);
    static bool stillACopy(const CopyPair& pair);
    // The target's status, its folder made first where missing, as ensureFolderOf makes it.
    fs::FileStatus ensuredTarget(const QString& target) const;
    // RegisterProcessed with the sizes known; a size not given is read from the file.
    void registerSized(const QString& source, std::optional<qint64> sourceSize, const QString& target,
                       std::optional<qint64> targetSize, qint32 action);
    void registerIn(cGroupItems* list, const QString& path, qint32 action, std::optional<qint64> size) const;
    // The source now written to the target: a namesake it replaced is named in the log and the result.
    void noteWritten(const QString& source, const QString& target);

    const cGroupItemsPtr& processedSourceFiles_;
    const cGroupItemsPtr& processedTargetFiles_;
    cFileUtilities& utilities_;
    cFileTimeStamp& timeStamp_;
    FlyerConversion convertFlyer_;
    QStringList vanished_;
    // Targets that more than one selected source names (agent\, b_agent\ and t_agent\ copy into
    // one folder), case-blind, with the source last written there in this run.
    QHash<QString, QString> namesakes_;
    // The queue of the page loop in hand, whose copies overlap on worker threads; none elsewhere.
    fs::CopyQueue* copies_ = nullptr;
};
