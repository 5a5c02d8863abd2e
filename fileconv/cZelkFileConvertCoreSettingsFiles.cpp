// What every settings-file conversion of the system folder shares: selection, seeding, and the
// section-by-section merge of an old file into the new one.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/FileSystem.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/cPrivateProfile.h"
#include "services/mShlwVB.h"

ProcedureResult cZelkFileConvertCore::convertSettingsFiles(const SettingsFile& file,
                                                           const Conversion& convert) {
    return runProcedure(file.procedure, [&] {
        beginSecondary(file.caption);
        cGroupItemsPtr list;
        cSubItemsPtr files = GetMatchFiles(oldFolderPattern() + file.pattern, list);
        if (!files) return Exit::NothingToDo;
        if (file.firstOnly && files->Count() > 1) {
            const cSubItemPtr first = files->Item(1);
            files = std::make_shared<cSubItems>();
            files->Add(first->Key(), first->Name())->setTag(first->Tag());
        }
        if (!file.seed.isEmpty() && !seedTargets(*files, file.seed)) return Exit::Aborted;
        const QString unstamped =
            file.stampedAtRunEnd.isEmpty() ? QString() : AddBackslash(ProgramFolder()) + file.stampedAtRunEnd;
        ConversionSteps steps;
        steps.convert = [&](const QString& source, const QString& target) {
            const bool stamped = target.compare(unstamped, Qt::CaseInsensitive) != 0;
            if (stamped) stampWithin_ = target;
            convert(source, target);
            return stamped ? Converted::Target : Converted::Unstamped;
        };
        return convertFiles(file.countName.isEmpty() ? file.procedure : file.countName, *files, true, steps);
    });
}

// Every seed copy is made before the first conversion, so each starts from the unconverted new file.
// A seed stamped by an earlier run would make its copy look converted: the copy loses that stamp, so
// that the old file's settings still reach it.
bool cZelkFileConvertCore::seedTargets(const cSubItems& files, const QString& seed) {
    const QString seedPath = AddBackslash(ProgramFolder()) + seed;
    for (const cSubItemPtr& entry : files) {
        if (abort_) return false;
        const QString target = targetOf(*entry);
        if (fs::fileExists(target) || !fs::fileExists(seedPath)) continue;
        copyEngine_.ensureFolderOf(target);
        fs::copyFile(seedPath, target, true);
        Logger().DebugOut(StripPath(seedPath) + QStringLiteral(" を ") + StripPath(target) +
                          QStringLiteral(" にコピーしました。"));
        if (utilities_->HasVersionMark(target)) {
            profile_->setFileName(target);
            profile_->setSectionName(QStringLiteral("Edition"));
            profile_->setKeyName(QStringLiteral("Version_") + utilities_->VersionMark());
            profile_->DeleteKeyName();
        }
    }
    return true;
}

// The target is replaced once with every section merged, not once per section.
void cZelkFileConvertCore::convertSections(const QString& source, const QString& target,
                                           const SettingsSections& sections) {
    cGroupItems image;
    profile::FileEdits::apply(target, [&](profile::FileEdits& edits) {
        for (const SettingsSection& section : sections) {
            if (section.rule)
                rewriteSection(source, edits, image, section);
            else
                utilities_->CopyProfileSection(source, edits, &image, section.name);
        }
        // Once only: whatever the conversion wrote after its stamp could be cut off behind it.
        if (!stampWithin_.isEmpty() && stampWithin_ == target) {
            stampWithin_.clear();
            stampConverted(target, &edits);
        }
    });
}

// The rule sees only the old file's keys, so what it sets or adds wins over the new file's value.
void cZelkFileConvertCore::rewriteSection(const QString& source, profile::FileEdits& target,
                                          cGroupItems& image, const SettingsSection& section) {
    const QString name = section.targetName.isEmpty() ? section.name : section.targetName;
    utilities_->LoadSectionLines(name, &image, sectionLines(source, section.name));
    const cGroupItemPtr group = utilities_->GetOrAddSection(image, name);
    section.rule(*group);
    utilities_->MergeSectionLines(name, &image, cPrivateProfile::SectionValues(target.sectionLines(name)));
    target.writeSection(name, utilities_->GetSectionLines(name, &image));
}

QStringList cZelkFileConvertCore::sectionLines(const QString& file, const QString& section) {
    profile_->setFileName(file);
    profile_->setSectionName(section);
    return profile_->GetSectionValues();
}
