// The template folder, with the placeholders and style-sheet names of the design templates rewritten
// for the new version.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "platform/vb/StrConv.h"
#include "platform/vb/VbError.h"
#include "services/cFileUtilities.h"

#include <vector>

namespace {

struct Replacement {
    const char* from;
    const char* to;
};

// The first row whose name the template's path contains gives its replacements, made in order.
struct DesignTemplate {
    std::vector<const char*> names;
    std::vector<Replacement> replacements;
};

const Replacement kAnalytics = {"%GoogleAnlytics%", "%GoogleAnalytics%"};
const Replacement kTitle = {"%タイトル%", "%Title%"};

const std::vector<DesignTemplate>& designTemplates() {
    static const std::vector<DesignTemplate> kTable = {
        {{"designtemplate_tz"}, {kAnalytics, kTitle, {"%価格(棟)%", "%賃料(棟)%"}}},
        {{"designtemplate_h_tk"}, {kAnalytics, kTitle, {"k_bukken.css", "k_toulist.css"}}},
        {{"designtemplate_h_tz"}, {kAnalytics, kTitle, {"z_bukken.css", "z_toulist.css"}}},
        {{"designtemplate_h_tp"}, {kAnalytics, kTitle, {"p_bukken.css", "p_toulist.css"}}},
        {{"designtemplate_tk", "designtemplate_tp"}, {kAnalytics}},
    };
    return kTable;
}

// The path as the template names are looked for in it: lower case, full-width letters as half-width.
QString templateKey(const QString& path) {
    return vb::StrConvNarrow(path).toLower();
}

const DesignTemplate* designTemplateOf(const QString& path) {
    const QString key = templateKey(path);
    for (const DesignTemplate& row : designTemplates())
        for (const char* name : row.names)
            if (key.contains(QLatin1String(name), Qt::CaseSensitive)) return &row;
    return nullptr;
}

// Replaces every occurrence of the text in code-page bytes and keeps every other byte as it was: a
// decode and encode of the whole file would turn the code page's duplicate characters into their
// standard form and damage a template saved in another encoding. Returns the number replaced.
int replaceKeepingBytes(QByteArray& bytes, const QString& from, const QString& to) {
    const QString text = text::decodeCp932(bytes);
    qsizetype at = text.indexOf(from, 0, Qt::CaseSensitive);
    if (at < 0) return 0;
    const QList<int> offsets = text::cp932Offsets(text);
    if (offsets.last() != bytes.size()) return 0;  // positions would not be exact: leave it alone
    const QByteArray replacement = text::encodeCp932(to);
    QByteArray result;
    int kept = 0;
    int count = 0;
    for (; at >= 0; at = text.indexOf(from, at + from.size(), Qt::CaseSensitive)) {
        result += bytes.mid(kept, offsets[at] - kept);
        result += replacement;
        kept = offsets[at + from.size()];
        ++count;
    }
    result += bytes.mid(kept);
    bytes = result;
    return count;
}

}  // namespace

ProcedureResult cZelkFileConvertCore::DoTemp(bool exclusion) {
    return runProcedure(QStringLiteral("DoTemp"), [&] {
        if (exclusion) return Exit::NothingToDo;
        if (!folderPresent(QStringLiteral(R"(\\(?:b_|t_)?temp)"))) return Exit::NothingToDo;
        beginSecondary(QStringLiteral("コピー中 → Tempフォルダ"));
        cGroupItemsPtr list;
        const MatchedFiles files =
            matchFiles(oldFolderPattern() + QStringLiteral(R"(\\(?:b_|t_)?(temp\\.*)$)"), list);
        if (files.files.empty()) return Exit::NothingToDo;
        PageCopy copy;
        copy.procedure = QStringLiteral("DoTemp");
        copy.afterCopy = [this](const QString& source, const QString& target) {
            const QString below = belowProgramFolder(target);
            if (!utilities_->RegExpTest(below, QStringLiteral(R"(\\(temp\\temptou)\\(.*)$)")) ||
                !designTemplateOf(below))
                return;
            try {
                ConvertDesignTemplate(source, target);
            } catch (const vb::VbError&) {
                // The copy carries the source's time: without this the next run would judge it up to
                // date and keep it unconverted.
                markOutdated(target);
                throw;
            }
        };
        return copyPages(copy, files);
    });
}

void cZelkFileConvertCore::ConvertDesignTemplate(const QString& source, const QString& target) {
    if (!fs::fileExists(target)) return;
    const DesignTemplate* row = designTemplateOf(belowProgramFolder(target));
    if (!row) return;
    QByteArray bytes = fs::readFile(target);
    int replaced = 0;
    for (const Replacement& replacement : row->replacements)
        replaced += replaceKeepingBytes(bytes, QString::fromUtf8(replacement.from),
                                        QString::fromUtf8(replacement.to));
    if (replaced == 0) return;
    fs::writeFile(target, bytes);
    CopyTimeStamp(source, target);
}
