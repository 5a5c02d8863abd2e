// The system folder's sequence, and the settings files that move into the new installation unchanged.
#include "fileconv/cZelkFileConvertCore.h"

#include "services/cFileUtilities.h"
#include "services/cLogger2.h"

namespace {

using Core = cZelkFileConvertCore;

// The callable may be a lambda or a pointer to a member function without arguments; std::function
// calls either with the Core object.
Core::SystemStep step(const char* call, std::function<ProcedureResult(Core&)> run) {
    return Core::SystemStep{QString::fromUtf8(call), std::move(run)};
}

// A step that hands the same text to a pass-through copy as caption and file name.
Core::SystemStep named(ProcedureResult (Core::*procedure)(const QString&, const QString&), const char* name,
                       const char* call) {
    // The lambda keeps the bare name pointer and reads it only when the step runs, so callers must
    // pass a string literal or other text that lives as long as the step.
    return step(call, [procedure, name](Core& core) {
        const QString text = QString::fromUtf8(name);
        return (core.*procedure)(text, text);
    });
}

}  // namespace

// The table is built once, on the first call, and the returned reference stays valid after that.
// Its order is the order of execution. A procedure that handles several files or numbers has one
// row for each, such as DoSearchCondition with 0, 1 and 2.
const std::vector<cZelkFileConvertCore::SystemStep>& cZelkFileConvertCore::SystemSteps() {
    static const std::vector<SystemStep> kSteps = {
        step("DoSysCfg()", &Core::DoSysCfg),
        step("DoSysDat()", &Core::DoSysDat),
        step("DoSysHp()", &Core::DoSysHp),
        step("DoSysInf()", &Core::DoSysInf),
        step("DoSysCol()", &Core::DoSysCol),
        step("DoSysEnv()", &Core::DoSysEnv),
        step("DoSysMail()", &Core::DoSysMail),
        step("DoWinDat()", &Core::DoWinDat),
        step("DoSysExp()", &Core::DoSysExp),
        step("DoSysStep()", &Core::DoSysStep),
        step("DoSysTax()", &Core::DoSysTax),
        step("DoSysWinPos()", &Core::DoSysWinPos),
        named(&Core::DoSysGoPano, "GoPanoConfig.xml", "DoSysGoPano(GoPanoConfig.xml)"),
        named(&Core::DoSysGoPano, "GoPanoImgDir.txt", "DoSysGoPano(GoPanoImgDir.txt)"),
        named(&Core::DoSysMapple, "MapConfig.xml", "DoSysMapple(MapConfig.xml)"),
        named(&Core::DoSysMapple, "MappleWindow.xml", "DoSysMapple(MappleWindow.xml)"),
        step("DoDyn_srv()", &Core::DoDyn_srv),
        step("DoTwitter()", &Core::DoTwitter),
        named(&Core::DoSearchFormState, "SearchFormState.xml", "DoSearchFormState(SearchFormState.xml)"),
        named(&Core::DoSysMailCfg, "SysMailCfg.ini", "DoSysMailCfg(SysMailCfg.ini)"),
        step("DoSearchCondition(0)", [](Core& core) { return core.DoSearchCondition(0); }),
        step("DoSearchCondition(1)", [](Core& core) { return core.DoSearchCondition(1); }),
        step("DoSearchCondition(2)", [](Core& core) { return core.DoSearchCondition(2); }),
        step("DoCsvOutput()", [](Core& core) { return core.DoCsvOutput(QString()); }),
    };
    return kSteps;
}

// The sequence takes its steps as a parameter, so it can also run with a list other than the full
// table.
ProcedureResult cZelkFileConvertCore::DoSystem() {
    return RunSystemSteps(SystemSteps());
}

ProcedureResult cZelkFileConvertCore::RunSystemSteps(const std::vector<SystemStep>& steps) {
    return runProcedure(QStringLiteral("DoSystem"), [&] {
        const QString folder = oldFolderPattern() + QStringLiteral(R"(\\(?:b_|t_)?system)");
        // This test guards the whole sequence: without a system folder among the old files no step
        // runs, not even those that search outside it, such as DoSearchFormState.
        if (!utilities_->AnyGroupNameMatches(oldApplicationFiles_.get(), folder)) return Exit::NothingToDo;
        // A step that failed has made its own entry; the sequence ends as an abort ends it.
        for (const SystemStep& each : steps)
            if (each.run(*this) != ProcedureResult::True) return Exit::Aborted;
        // Reached only when every step returned True. After a failure the remaining steps, this
        // report and the count entry are all left out, while files that earlier steps copied stay
        // in place.
        reportOldFolderValues(QStringLiteral("DoSystem"));
        // The count is a fixed 0 and not a total; passThroughFiles logs the number of files for
        // its own procedure.
        Logger().InfoOut(QStringLiteral("DoSystem - count:0"));
        return Exit::Finished;
    });
}

ProcedureResult cZelkFileConvertCore::DoSysWinPos() {
    // The null argument selects the plain entry label, so the caption has to be passed separately.
    // The pattern accepts subfolders and leading text in the file name, but no b_ or t_ before
    // system.
    return passThrough(QStringLiteral("DoSysWinPos"), QString(), QStringLiteral("WinPos.xml"),
                       QStringLiteral(R"(\\(system\\)(.*?winpos\.xml)$)"));
}

// The file name goes into the pattern as it is: its "." matches any character.
ProcedureResult cZelkFileConvertCore::DoSysGoPano(const QString& caption, const QString& fileName) {
    // The literals join into a single group, as in \\(system\\GoPanoConfig.xml)$, so the file must
    // lie directly in the system folder.
    return passThrough(QStringLiteral("DoSysGoPano"), caption, caption,
                       QStringLiteral(R"(\\(system\\)") + fileName + QStringLiteral(")$"));
}

ProcedureResult cZelkFileConvertCore::DoSysMapple(const QString& caption, const QString& fileName) {
    // Here the folder and the file have separate groups, and the second also takes in subfolders
    // and leading text: \system\sub\OldMapConfig.xml matches MapConfig.xml.
    return passThrough(QStringLiteral("DoSysMapple"), caption, caption,
                       QStringLiteral(R"(\\(system\\)(.*?)") + fileName + QStringLiteral(")$"));
}

ProcedureResult cZelkFileConvertCore::DoSysMailCfg(const QString& caption, const QString& fileName) {
    return passThrough(QStringLiteral("DoSysMailCfg"), caption, caption,
                       QStringLiteral(R"(\\(system\\)(.*?)") + fileName + QStringLiteral(")$"));
}

ProcedureResult cZelkFileConvertCore::DoSearchFormState(const QString& caption, const QString& fileName) {
    // The pattern does not name the system folder, so the file is found at any depth below the old
    // folder, and one group holds the whole path from there.
    return passThrough(QStringLiteral("DoSearchFormState"), caption, caption,
                       QStringLiteral(R"(\\(.*?)") + fileName + QStringLiteral(")$"));
}

// Common route of the unchanged files: it writes the entry record, shows the caption, searches the
// old files and hands the matches to passThroughFiles. The test is for a null argument, so an
// empty but non-null one would still be logged with its opening bracket.
ProcedureResult cZelkFileConvertCore::passThrough(const QString& procedure, const QString& argument,
                                                  const QString& caption, const QString& pattern) {
    // The entry record names the argument and has no closing bracket then.
    const QString entry = argument.isNull() ? label(procedure)
                                            : QStringLiteral("[cZelkFileConvertCore.") + procedure +
                                                  QLatin1Char('(') + argument + QLatin1Char(')');
    return runProcedure(procedure, entry, [&] {
        // The caption is set before the search, so it is shown even when no file matches.
        beginSecondary(QStringLiteral("コンバート中 → ") + caption);
        cGroupItemsPtr list;
        const cSubItemsPtr files = GetMatchFiles(oldFolderPattern() + pattern, list);
        if (!files) return Exit::NothingToDo;
        return passThroughFiles(procedure, *files);
    });
}

cZelkFileConvertCore::Exit cZelkFileConvertCore::passThroughFiles(const QString& procedure,
                                                                  const cSubItems& files) {
    const qint32 total = files.Count();
    qint32 done = 0;
    for (const cSubItemPtr& entry : files) {
        // Checked between files only: a copy that has begun is completed first. An abort also
        // skips the closing count entry.
        if (abort_) return Exit::Aborted;
        const QString source = entry->Name();
        const QString target = targetOf(*entry);
        Logger().DebugOut(source);
        Logger().DebugOut(target);
        CopyPair pair = CopyEngine::copyPair(source, target);
        const bool skip = copyEngine_.skipCopy(pair, forceOverride_, true);
        // Skipped files count too, so progress reaches the total. With three files and one
        // skipped, the log ends with count:3.
        ++done;
        if (skip) {
            describe(ProgressCountText(total, done) + source + QStringLiteral(" を除外しました。"));
        } else {
            Logger().DebugOut(QStringLiteral("Processing..."));
            // The file is registered only after copyOver returns; if the copy throws, no record is
            // made for it.
            copyEngine_.copyOver(pair, true);
            Logger().DebugOut(QStringLiteral("1個のファイルをコンバートしました"));
            describe(ProgressCountText(total, done) + source + QStringLiteral(" をコンバートしました。"));
            RegisterProcessed(source, target, 1);
        }
        updateSecondary(done, total);
    }
    // An empty list also arrives here and is logged as count:0 with the result Finished, whereas a
    // null list has already ended as NothingToDo in passThrough.
    Logger().InfoOut(procedure + QStringLiteral(" - count:") + QString::number(done));
    return Exit::Finished;
}
