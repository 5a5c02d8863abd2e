// The web-page folder: its property images, its option pages with the style sheet the new version
// needs, and its other files, less the pages the new installation creates again.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/mShlwVB.h"

#include <array>

namespace {

const QString kHtmlImages = QStringLiteral(R"(\\(?:b_|t_)?(html\\(?:kaiin\\)?(?:\d{1,}|a)\\.*)$)");
const QString kHtmlImageTarget = QStringLiteral(R"(\\(?:b_|t_)?html\\(?:kaiin\\)?(?:\d{1,}|a)\\.*)");

// Pages the new installation writes again: those directly in html, html\kaiin and html\mail, and
// those at any depth below their i and syousai folders.
const QString kPage = QStringLiteral(R"(\\.*?\.html$)");
const std::array<QString, 2> kRecreatedFolders = {QStringLiteral(R"(\\(?:b_|t_)?html\\(?:kaiin\\)?$)"),
                                                  QStringLiteral(R"(\\(?:b_|t_)?html\\(?:mail\\)?$)")};
const std::array<QString, 4> kRecreatedTrees = {
    QStringLiteral(R"(\\(?:b_|t_)?html\\(?:kaiin\\)?i\\.*)"),
    QStringLiteral(R"(\\(?:b_|t_)?html\\(?:kaiin\\)?syousai\\.*)"),
    QStringLiteral(R"(\\(?:b_|t_)?html\\(?:mail\\)?i\\.*)"),
    QStringLiteral(R"(\\(?:b_|t_)?html\\(?:mail\\)?syousai\\.*)")};

const QString kContentCss = QStringLiteral(R"(\\option\\css\\content\.css$)");
// A style sheet that has it was appended to already (or comes from the new version).
const QString kAppendedMark = QStringLiteral("interior_movie");

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

}  // namespace

ProcedureResult cZelkFileConvertCore::DoHtml(bool exclusion) {
    return runProcedure(QStringLiteral("DoHtml"), [&] {
        if (!folderPresent(QStringLiteral(R"(\\(?:b_|t_)?html)"))) return Exit::NothingToDo;
        const QString old = oldFolderPattern();
        if (exclusion) {
            Logger().DebugOut(QStringLiteral("画像フォルダのファイルコピーをスキップします"));
        } else if (DoImages(old + kHtmlImages, QStringLiteral("Htmlフォルダ"), QString()) !=
                   ProcedureResult::True) {
            return Exit::Aborted;  // the image copy has made its own entry, or met the abort
        }
        if (DoHtmlOptions() != ProcedureResult::True) return Exit::Aborted;
        beginSecondary(QStringLiteral("コピー中 → Htmlフォルダ"));
        cGroupItemsPtr list;
        const MatchedFiles files = matchFiles(old + QStringLiteral(R"(\\(?:b_|t_)?(html\\.*)$)"), list);
        if (files.files.empty()) return Exit::NothingToDo;
        PageCopy copy;
        copy.procedure = QStringLiteral("DoHtml");
        copy.rule = [this](const QString& below) {
            if (utilities_->RegExpTest(below, kHtmlImageTarget)) return PageRule::PassOver;
            if (!utilities_->RegExpTest(below, kPage)) return PageRule::Copy;
            const QString folder = FindPathName(below, true);
            for (const QString& pattern : kRecreatedFolders)
                if (utilities_->RegExpTest(folder, pattern)) return PageRule::Recreated;
            for (const QString& pattern : kRecreatedTrees)
                if (utilities_->RegExpTest(below, pattern)) return PageRule::Recreated;
            return PageRule::Copy;
        };
        return copyPages(copy, files);
    });
}

// Runs before the rest of html, so the option pages are registered and that copy leaves them alone.
ProcedureResult cZelkFileConvertCore::DoHtmlOptions() {
    return runProcedure(QStringLiteral("DoHtmlOptions"), [&] {
        beginSecondary(QStringLiteral("コピー中 → Optionフォルダ"));
        cGroupItemsPtr list;
        const MatchedFiles files =
            matchFiles(oldFolderPattern() + QStringLiteral(R"(\\(?:b_|t_)?(html\\option\\.*)$)"), list);
        if (files.files.empty()) return Exit::NothingToDo;
        PageCopy copy;
        copy.procedure = QStringLiteral("DoHtmlOptions");
        copy.afterCopy = [this](const QString& source, const QString& target) {
            if (!utilities_->RegExpTest(belowProgramFolder(target), kContentCss) || !fs::fileExists(target))
                return;
            try {
                if (AppendContentCss(target)) CopyTimeStamp(source, target);
            } catch (const vb::VbError&) {
                markOutdated(target);
                throw;
            }
        };
        return copyPages(copy, files);
    });
}

// The file is replaced in one step, so a failure leaves it as copied rather than half appended. A
// style sheet saved as UTF-8 gets the text in UTF-8: code-page bytes would break it.
bool cZelkFileConvertCore::AppendContentCss(const QString& path) {
    const QByteArray bytes = fs::readFile(path);
    const text::Encoding encoding =
        bytes.startsWith(kUtf8Mark) ? text::Encoding::Utf8 : text::Encoding::Cp932;
    const QString text = text::decode(bytes, encoding);
    jet::Recordset css = convertDb_.OpenRecordset(QStringLiteral("SELECT * FROM CSS WHERE ID=1"));
    if (css.Eof() || text.contains(kAppendedMark, Qt::CaseSensitive)) {
        css.Close();
        return false;
    }
    const QString addition = vb::Text(css.value(QStringLiteral("内容")));
    css.Close();
    const QByteArray tail =
        bytes.isEmpty() ? text::encode(addition, encoding) : text::encodeContinuation(addition, encoding);
    fs::writeFile(path, bytes + tail);
    return true;
}
