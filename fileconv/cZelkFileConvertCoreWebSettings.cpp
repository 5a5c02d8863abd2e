// The SNS and dyn folders and the two files of the old installation folder that serve the web pages:
// the dynamic-page server settings and the tweet settings.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/StrConv.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/mShlwVB.h"

#include <array>
#include <utility>

namespace {

using TagPair = std::pair<const char*, const char*>;
using AgentTags = std::array<TagPair, 4>;

// The agents' telephone and fax tags, in the order they are replaced; only TEL and FAX change.
const AgentTags kAtTags = {{{"@元付業者TEL@", "@元付業者Tel@"},
                            {"@元付業者FAX@", "@元付業者Fax@"},
                            {"@客付業者TEL@", "@客付業者Tel@"},
                            {"@客付業者FAX@", "@客付業者Fax@"}}};
const AgentTags kPercentTags = {{{"%元付業者TEL%", "%元付業者Tel%"},
                                 {"%元付業者FAX%", "%元付業者Fax%"},
                                 {"%客付業者TEL%", "%客付業者Tel%"},
                                 {"%客付業者FAX%", "%客付業者Fax%"}}};

}  // namespace

const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kSns = {
    .procedure = "DoSns",
    .folderPattern = R"(\\sns)",
    .filePattern = R"(\\(sns\\.*)$)",
    .caption = "コピー中 → SNSフォルダ",
    .prepare = "SNS\\",
    .afterCopy = &cZelkFileConvertCore::rewriteSnsTemplate};
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kDyn = {
    .procedure = "DoDyn",
    .folderPattern = R"(\\dyn)",
    .filePattern = R"(\\(dyn\\.*)$)",
    .caption = "コピー中 → dynフォルダ",
    .prepare = "dyn\\",
    .prepareBeforeTest = true,
    .afterLoop = &cZelkFileConvertCore::leaveDynMarker,
    .logFileInHand = true};
// Files directly in the old installation folder: the folder test passes for any scanned folder.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kDynSrv = {
    "DoDyn_srv", "", R"(\\(dyn_srv.ini)$)", "コピー中 → ＠harbelサブファイル"};
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kTwitter = {
    .procedure = "DoTwitter",
    .folderPattern = "",
    .filePattern = R"(\\(TweetSettings.xml)$)",
    .caption = "コピー中 → ＠harbelサブファイル",
    .afterCopy = &cZelkFileConvertCore::rewriteTweetSettings};

ProcedureResult cZelkFileConvertCore::DoSns() {
    return copyFolder(kSns);
}

ProcedureResult cZelkFileConvertCore::DoDyn() {
    return copyFolder(kDyn);
}

ProcedureResult cZelkFileConvertCore::DoDyn_srv() {
    return copyFolder(kDynSrv);
}

ProcedureResult cZelkFileConvertCore::DoTwitter() {
    return copyFolder(kTwitter);
}

void cZelkFileConvertCore::rewriteSnsTemplate(const QString& source, const QString& target) {
    if (vb::StrConvNarrow(target).contains(QStringLiteral("snsTemplate.xml")))
        ReplaceAgentTelFaxTags(source, target, 1);
}

void cZelkFileConvertCore::rewriteTweetSettings(const QString& source, const QString& target) {
    ReplaceAgentTelFaxTags(source, target, 0);
}

// The new installation rebuilds its dynamic pages when it finds this file.
void cZelkFileConvertCore::leaveDynMarker() {
    const QString marker = AddBackslash(ProgramFolder()) + QStringLiteral("dyn\\orig\\update");
    if (!fs::fileExists(marker)) CreateEmptyFile(marker);
}

void cZelkFileConvertCore::ReplaceAgentTelFaxTags(const QString& source, const QString& target, qint16 mode) {
    if (!fs::fileExists(target)) return;
    QString text;
    utilities_->ReadUtf8TextFile(target, text);
    bool changed = false;
    for (const TagPair& tag : mode == 0 ? kAtTags : kPercentTags) {
        const QString search = QString::fromUtf8(tag.first);
        if (!text.contains(search)) continue;
        text.replace(search, QString::fromUtf8(tag.second));
        changed = true;
    }
    // Untouched files keep their bytes and their time.
    if (!changed) return;
    utilities_->WriteUtf8TextFile(target, text);
    CopyTimeStamp(source, target);
}
