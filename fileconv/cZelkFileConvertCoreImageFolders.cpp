// The property images of html and jpeg, the rest of jpeg, the drawing files, and the file loop that
// the image, page and template folders share.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/CopyQueue.h"
#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/cStopWatch.h"
#include "services/mShlwVB.h"

#include <array>
#include <optional>

namespace {

// The EGG files and the pages made for them, and the viewer files of an "a" folder.
const std::array<QString, 4> kNeverCopiedImages = {
    QStringLiteral(R"(\\a\\applet.ear$)"), QStringLiteral(R"(\\a\\e3D.jar$)"),
    QStringLiteral(R"(\\(a).*?\.egg$)"), QStringLiteral(R"(\\(a).*?pax\.html$)")};

// The capture group starts at "jpeg", so a "b_" or "t_" prefix of the old folder stays outside it:
// "\b_jpeg\12\x.jpg" yields "jpeg\12\x.jpg".
const QString kJpegImages = QStringLiteral(R"(\\(?:b_|t_)?(jpeg\\(?:\d{1,}|a|drw)\\.*)$)");
// Must name the same folders as kJpegImages. A folder listed only here would be passed over by
// DoJpeg without DoImages having taken it.
const QString kJpegImageTarget = QStringLiteral(R"(\\(?:b_|t_)?jpeg\\(?:\d{1,}|a|drw)\\.*)");
const QString kImagesSkipped = QStringLiteral("画像フォルダのファイルコピーをスキップします");

QString watchLine(const QString& label, const cStopWatch& watch) {
    return label + QString::number(watch.ElapsedMilliseconds());
}

}  // namespace

// Cuts the program folder off a path but keeps the backslash before the rest, because the rule
// patterns begin with one. With the program folder "C:\c6\" (6 characters), "C:\c6\jpeg\1\x.jpg"
// is cut at position 5 and gives "\jpeg\1\x.jpg". A path outside the program folder comes back
// unchanged.
QString cZelkFileConvertCore::belowProgramFolder(const QString& path) {
    const QString program = AddBackslash(ProgramFolder());
    // A target made from the program folder starts with it as spelled: no comparison without case.
    if (!path.startsWith(program) && !path.startsWith(program, Qt::CaseInsensitive)) return path;
    return path.mid(program.size() - 1);
}

// Dates a file back to 1980, so that a comparison of write times does not take an unfinished copy
// for a current one. An error in setting the time is swallowed: DoHtmlOptions calls this while
// handling another error, which must reach its caller instead.
void cZelkFileConvertCore::markOutdated(const QString& path) {
    try {
        fs::setLastWriteTime(path, QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
    } catch (const vb::VbError&) {
    }
}

// The suffix is a regular expression joined to the pattern of the old folder, so literal
// backslashes in it have to be escaped.
bool cZelkFileConvertCore::folderPresent(const QString& suffix) const {
    return utilities_->AnyGroupNameMatches(oldApplicationFiles_.get(), oldFolderPattern() + suffix);
}

// Every selected file is counted and moves the bar, also one passed over without a word.
cZelkFileConvertCore::Exit cZelkFileConvertCore::copyPages(const PageCopy& copy, const MatchedFiles& files) {
    // A loop that rewrites each copy reads what the copy wrote: it copies one file at a time.
    const std::optional<qint32> done =
        copyEngine_.overlappedLoop(!copy.afterCopy, [&] { return pageLoop(copy, files); });
    // An empty result means the abort and is not the same as a count of 0. The count is logged for
    // a finished loop only.
    if (!done) return Exit::Aborted;
    Logger().InfoOut(copy.procedure + QStringLiteral(" - count:") + QString::number(*done));
    return Exit::Finished;
}

// Returns the number of files gone through, not the number copied, or nothing once the abort is
// seen. The abort is looked at between files, so a file already begun is not cut off by this loop.
std::optional<qint32> cZelkFileConvertCore::pageLoop(const PageCopy& copy, const MatchedFiles& files) {
    const qint32 total = qint32(files.files.size());
    qint32 done = 0;
    for (const MatchedFiles::File& file : files.files) {
        if (abort_) return std::nullopt;
        const QString source = file.entry->Name();
        const QString target = AddBackslash(ProgramFolder()) + files.tagOf(file, source);
        Logger().DebugOut(source);
        Logger().DebugOut(target);
        // The rules look below the program folder only: the program folder's own path may fit them.
        const PageRule rule = copy.rule ? copy.rule(belowProgramFolder(target)) : PageRule::Copy;
        // Raised before the text is made, so the first of 3 files is reported as 1, not 0, and the
        // bar ends at the full total.
        ++done;
        const QString count = ProgressCountText(total, done);
        switch (rule) {
            // Silent, because these files belong to the image copy, which reports them itself or
            // was switched off by the user's exclusion.
            case PageRule::PassOver:
                break;
            case PageRule::Recreated:
                Logger().DebugOut(QStringLiteral("システムで再作成される為コピーされません (") +
                                  StripPath(target) + QLatin1Char(')'));
                break;
            case PageRule::Excluded:
                Logger().DebugOut(QStringLiteral("EGGファイル/EGG用のHTMLファイルはコピー対象外です (") +
                                  StripPath(target) + QLatin1Char(')'));
                describe(count + source + QStringLiteral(" を除外しました。"));
                break;
            case PageRule::Copy:
                copyPage(copy, source, target, count);
                break;
        }
        updateSecondary(done, total);
    }
    return done;
}

// Decides whether the file is needed, then hands the copy to the engine together with the work
// that must follow it. The two watches time these halves separately; the first includes any wait
// for copies in flight.
void cZelkFileConvertCore::copyPage(const PageCopy& copy, const QString& source, const QString& target,
                                    const QString& count) {
    cStopWatch check;
    check.StartNew();
    CopyPair pair = CopyEngine::copyPair(source, target);
    // The rule never looks at a file a copy in flight reads or writes.
    if (copyEngine_.inFlight(source) || copyEngine_.inFlight(target)) copyEngine_.drainCopies();
    const bool skip = copyEngine_.skipCopy(pair, forceOverride_, copy.checkList);
    check.Stoped();
    if (skip) {
        describe(count + source + QStringLiteral(" を除外しました。"));
        return;
    }
    Logger().DebugOut(QStringLiteral("Processing..."));
    cStopWatch work;
    work.StartNew();
    // The strings and watches are captured by value, since this may run after copyPage has
    // returned. The PageCopy is captured by reference and must therefore live until the engine has
    // finished its copies; the callers keep it on their stack across copyPages.
    copyEngine_.copyOver(pair, true, [this, &copy, source, target, count, check, work]() mutable {
        // Runs before the success message, so an error thrown here leaves the file unreported as
        // copied. Its time counts as copy time.
        if (copy.afterCopy) copy.afterCopy(source, target);
        work.Stoped();
        // An empty checkWatch turns off both timing lines, so the two labels are set together.
        if (!copy.checkWatch.isEmpty()) {
            Logger().DebugOut(watchLine(copy.checkWatch, check));
            Logger().DebugOut(watchLine(copy.copyWatch, work));
        }
        describe(count + source + QStringLiteral(" をコピーしました。"));
    });
}

ProcedureResult cZelkFileConvertCore::DoImages(const QString& pattern, const QString& word,
                                               const QString& folderFilter) {
    return runProcedure(QStringLiteral("DoImages"), [&] {
        beginSecondary(QStringLiteral("コピー中 → ") + word + QStringLiteral(" (画像ファイル)"));
        cStopWatch watch;
        watch.StartNew();
        cGroupItemsPtr list;
        // Without a filter the list is handed to matchFiles unset; with one, the folders are
        // narrowed by name first.
        if (!folderFilter.isEmpty())
            list = utilities_->FilterGroupsByName(oldApplicationFiles_.get(), folderFilter);
        watch.Stoped();
        Logger().DebugOut(watchLine(QStringLiteral("DoImages.0->"), watch));
        watch.StartNew();
        const MatchedFiles files = matchFiles(pattern, list);
        watch.Stoped();
        Logger().DebugOut(watchLine(QStringLiteral("DoImages.1->"), watch));
        if (files.files.empty()) return Exit::NothingToDo;
        PageCopy copy;
        copy.procedure = QStringLiteral("DoImages");
        copy.checkList = false;
        // The first matching pattern excludes the file, and unlike a passed-over file it is named
        // to the user: "\jpeg\a\5.egg" and "\jpeg\a\5pax.html" are left out, "\jpeg\a\5.jpg" is
        // copied.
        copy.rule = [this](const QString& below) {
            for (const QString& never : kNeverCopiedImages)
                if (utilities_->RegExpTest(below, never)) return PageRule::Excluded;
            return PageRule::Copy;
        };
        copy.checkWatch = QStringLiteral("DoImages.2->");
        copy.copyWatch = QStringLiteral("DoImages.3->");
        return copyPages(copy, files);
    });
}

// Works in two passes: the image folders through DoImages, then everything else below jpeg. The
// exclusion drops the first pass only.
ProcedureResult cZelkFileConvertCore::DoJpeg(bool exclusion) {
    return runProcedure(QStringLiteral("DoJpeg"), [&] {
        if (!folderPresent(QStringLiteral(R"(\\(?:b_|t_)?jpeg)"))) return Exit::NothingToDo;
        const QString old = oldFolderPattern();
        cStopWatch watch;
        watch.StartNew();
        if (exclusion) {
            Logger().DebugOut(kImagesSkipped);
        } else if (DoImages(old + kJpegImages, QStringLiteral("Jpegフォルダ"), QString()) !=
                       ProcedureResult::True ||
                   abort_) {
            // The image copy has made its own entry, or stopped for the abort.
            return Exit::Aborted;
        }
        watch.Stoped();
        Logger().DebugOut(watchLine(QStringLiteral("DoJpeg.0->"), watch));
        beginSecondary(QStringLiteral("コピー中 → Jpegフォルダ"));
        watch.StartNew();
        cGroupItemsPtr list;
        const MatchedFiles files = matchFiles(old + QStringLiteral(R"(\\(?:b_|t_)?(jpeg\\.*)$)"), list);
        watch.Stoped();
        Logger().DebugOut(watchLine(QStringLiteral("DoJpeg.1->"), watch));
        if (files.files.empty()) return Exit::NothingToDo;
        PageCopy copy;
        copy.procedure = QStringLiteral("DoJpeg");
        // The second pass matches the images again, so they are sorted out here, also when the
        // exclusion skipped them; otherwise this pass would copy them after all. "\jpeg\12\x.jpg"
        // is passed over, while "\jpeg\12b\x.jpg" is copied, as the digits must fill the folder
        // name.
        copy.rule = [this](const QString& below) {
            return utilities_->RegExpTest(below, kJpegImageTarget) ? PageRule::PassOver : PageRule::Copy;
        };
        copy.checkWatch = QStringLiteral("DoJpeg.2->");
        copy.copyWatch = QStringLiteral("DoJpeg.3->");
        return copyPages(copy, files);
    });
}

// The numbered "p3.txt" lists of the drawing folder, and the ".dcf" and ".ems" files wherever they lie.
ProcedureResult cZelkFileConvertCore::DoDraw(bool exclusion) {
    return runProcedure(QStringLiteral("DoDraw"), [&] {
        // Here the exclusion drops the whole step, not just a part as in DoJpeg.
        if (exclusion) return Exit::NothingToDo;
        // This also decides for the ".dcf" and ".ems" files: without a draw folder they are not
        // searched for elsewhere.
        if (!folderPresent(QStringLiteral(R"(\\(?:b_|t_)?draw)"))) return Exit::NothingToDo;
        beginSecondary(QStringLiteral("コピー中 → Drawフォルダ"));
        cGroupItemsPtr list;
        // At least one digit is required, so "draw\12p3.txt" is taken and "draw\p3.txt" is not.
        // For the other two types the group keeps the subfolders, as in "plans\x.dcf".
        const MatchedFiles files = matchFiles(
            oldFolderPattern() +
                QStringLiteral(R"(\\(?:b_|t_)?((?:draw\\\d{1,}p3\.txt|.*?\\?.*?\.dcf|.*?\\?.*?\.ems))$)"),
            list);
        if (files.files.empty()) return Exit::NothingToDo;
        // No rule is set, so pageLoop treats each match as a file to copy and only the engine's
        // own check can skip it.
        PageCopy copy;
        copy.procedure = QStringLiteral("DoDraw");
        copy.checkList = false;
        copy.checkWatch = QStringLiteral("DoDraw.copy.1->");
        copy.copyWatch = QStringLiteral("DoDraw.copy.2->");
        return copyPages(copy, files);
    });
}
