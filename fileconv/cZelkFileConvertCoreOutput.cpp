// The output folder and the flyer definition files (.adv) it converts before copying.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/Conversion.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/cPrivateProfile.h"

namespace {

constexpr qint32 kReadOnly = 1;

// The sections of a flyer that the new version reads, with the keys holding image numbers.
struct FlyerSection {
    const char* name;
    QStringList imageKeys;
};

const FlyerSection kFlyerSections[] = {
    {"ADV1", {}},
    {"ADV2", {"Image10", "Image11", "Image20", "Image21"}},
    {"ADV4", {"Image10", "Image11", "Image12", "Image13", "Image20", "Image21", "Image22", "Image23"}},
    {"ADV8", {"Image10", "Image11", "Image12", "Image13", "Image14", "Image15", "Image16", "Image17"}},
};

}  // namespace

// Lists exported as CSV stay with the old installation.
const cZelkFileConvertCore::FolderCopy cZelkFileConvertCore::kOutput = {
    .procedure = "DoOutput",
    .folderPattern = R"(\\(?:b_|t_)?output)",
    .filePattern = R"(\\(?:b_|t_)?(output\\.*)$)",
    .caption = "コピー中 → Outputフォルダ",
    .exclusions = {R"(\\.+\.csv$)"},
    .exclusionLog = "CSVファイルはコピーされません",
    .quietExclusion = true};

ProcedureResult cZelkFileConvertCore::DoOutput() {
    return runProcedure(QStringLiteral("DoOutput"), [&] {
        // The flyers come first and are registered, so this copy passes over them.
        if (DoAdvDoc() != ProcedureResult::True) return Exit::Aborted;
        return copyFolderFiles(kOutput);
    });
}

ProcedureResult cZelkFileConvertCore::DoAdvDoc() {
    return runProcedure(QStringLiteral("DoAdvDoc"), [&] {
        beginSecondary(QStringLiteral("コンバート中 → チラシ定義ファイル"));
        cGroupItemsPtr list;
        const cSubItemsPtr files =
            GetMatchFiles(oldFolderPattern() + QStringLiteral(R"(\\(?:b_|t_)?(.*?\\?.*?\.adv)$)"), list);
        if (!files) return Exit::NothingToDo;
        // The target keeps the time of its conversion, so a later run finds it newer than its source.
        return convertFiles(
            QStringLiteral("DoAdvDoc"), *files,
            [&](const QString& source, const QString& target) {
                return CheckCopyTarget(source, target, forceOverride_, false);
            },
            [&](const QString& source, const QString& target) { convertFlyer(source, target); });
    });
}

void cZelkFileConvertCore::convertFlyer(const QString& source, const QString& target) {
    if (fs::fileExists(target)) utilities_->ClearFileAttribute(target, kReadOnly);
    profile_->setFileName(source);
    profile_->setSectionName(QStringLiteral("C6VMR"));
    profile_->setKeyName(QStringLiteral("BUG252"));
    profile_->setDefault(0);
    const bool keepImageNumbers = profile_->GetInteger() == 1;
    // One replacement for every section and the stamp; a failure writes the sections merged before it.
    profile::FileEdits::gather(target, [&] {
        for (const FlyerSection& section : kFlyerSections)
            mergeFlyerSection(source, target, QString::fromUtf8(section.name), section.imageKeys,
                              keepImageNumbers);
        stampConverted(target);
    });
}

// The old file's keys in its order, image keys it lacks added empty, then the keys only the target had;
// the result replaces the target's whole section.
void cZelkFileConvertCore::mergeFlyerSection(const QString& source, const QString& target,
                                             const QString& section, const QStringList& imageKeys,
                                             bool keepImageNumbers) {
    cGroupItems list;
    profile_->setFileName(source);
    profile_->setSectionName(section);
    utilities_->LoadSectionLines(section, &list, profile_->GetSectionValues());
    if (!imageKeys.isEmpty() &&
        !utilities_->IsProfileValueEmpty(source, section, QStringLiteral("Image10"))) {
        const cGroupItemPtr group = utilities_->GetOrAddSection(list, section);
        for (const QString& key : imageKeys) {
            const cSubItemPtr entry = utilities_->GetOrAddKey(*group, key);
            const QString value = vb::Text(entry->Value());
            if (!value.isEmpty() && !keepImageNumbers) entry->setValue(ConvertImageNo(value));
        }
    }
    profile_->setFileName(target);
    profile_->setSectionName(section);
    utilities_->MergeSectionLines(section, &list, profile_->GetSectionValues());
    const QStringList lines = utilities_->GetSectionLines(section, &list);
    // A section neither file has is not written at all.
    if (lines.isEmpty()) return;
    profile_->setFileName(target);
    profile_->setSectionName(section);
    profile_->SetSectionValues(lines);
}
