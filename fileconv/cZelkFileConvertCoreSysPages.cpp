// Web-page, information and step-mail settings of the system folder.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/vb/Conversion.h"
#include "services/cFileUtilities.h"
#include "services/cPrivateProfile.h"

namespace {

// Keys of the building lists filled from the property list's keys.
struct KeyPair {
    const char* newKey;
    // The meaning depends on the table: in kBuildingListKeys this is the key whose value is read,
    // in kPageIdentifiers it is the literal text stored as the value.
    const char* oldKey;
};
// No name is both a new and an old key, so filling one row cannot change the source of another.
constexpr KeyPair kBuildingListKeys[] = {
    {"ToulistFont", "BukkenFont"},
    {"ToulistFontSize", "BukkenFontSize"},
    {"ToulistFontBold", "BukkenFontBold"},
    {"ToulistFontItalic", "BukkenFontItalic"},
    {"ToulistBorderColor", "BukkenBorderColor"},
    {"ToulistBorderWidth", "BukkenBorderWidth"},
    {"TouDetailFont", "DescriptionFont"},
    {"TouDetailFontSize", "DescriptionFontSize"},
    {"TouDetailFontBold", "DescriptionFontBold"},
    {"TouDetailFontItalic", "DescriptionFontItalic"},
};

constexpr KeyPair kPageIdentifiers[] = {{"NewID", "New"}, {"PriceChangeID", "New"}, {"TokuID", "Toku"}};

// An old file with this flag already holds the new image numbers.
constexpr qint32 kImageNumbersConverted = 1;

// Only missing keys are filled, so an identifier already in the section keeps its value. Without
// PriceChangeID, for example, the section gains PriceChangeID=New.
void addPageIdentifiers(cGroupItem& section) {
    const cFileUtilities utilities;
    for (const KeyPair& id : kPageIdentifiers)
        if (!utilities.KeyExists(section, QString::fromUtf8(id.newKey)))
            utilities.SetKeyValue(section, QString::fromUtf8(id.newKey), QString::fromUtf8(id.oldKey));
}

// Unlike addPageIdentifiers, this overwrites new keys that already exist. A BukkenFontSize of 12
// becomes ToulistFontSize 12, and a missing DescriptionFont leaves TouDetailFont with an empty
// value.
void fillBuildingListKeys(cGroupItem& section) {
    const cFileUtilities utilities;
    QStringList values;
    // One value is appended per row even when the old key is missing, because the loop below pairs
    // values and table rows by index.
    for (const KeyPair& pair : kBuildingListKeys) {
        const cSubItemPtr entry = section.cSubItems().FindItem(0, QString::fromUtf8(pair.oldKey), 1);
        values.append(entry ? vb::Text(entry->Value()) : QString());
    }
    for (int i = 0; i < values.size(); ++i)
        utilities.SetKeyValue(section, QString::fromUtf8(kBuildingListKeys[i].newKey), values.at(i));
}

// Gives 20 keys: 4 from AgentSelect2_0u to AgentSelect2_1d, 8 from AgentSelect4_0u to
// AgentSelect4_3d, and 8 from AgentSelect9_0 to AgentSelect9_7, which have no u or d suffix.
QStringList agentImageKeys() {
    QStringList keys;
    for (int i = 0; i <= 1; ++i)
        for (const char* side : {"u", "d"}) keys.append(QStringLiteral("AgentSelect2_%1%2").arg(i).arg(side));
    for (int i = 0; i <= 3; ++i)
        for (const char* side : {"u", "d"}) keys.append(QStringLiteral("AgentSelect4_%1%2").arg(i).arg(side));
    for (int i = 0; i <= 7; ++i) keys.append(QStringLiteral("AgentSelect9_%1").arg(i));
    return keys;
}

}  // namespace

ProcedureResult cZelkFileConvertCore::DoSysHp() {
    const SettingsFile file{.procedure = QStringLiteral("DoSysHp"),
                            .caption = QStringLiteral("コンバート中 → SysHp.ini"),
                            .pattern = QStringLiteral(R"(\\(?:b_|t_)?(system\\)(?:b_|t_)?(syshp\.ini)$)"),
                            .firstOnly = true};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        SettingsSections sections = {
            {QStringLiteral("HomePage"), addPageIdentifiers, QStringLiteral("Homepage")}};
        // Only these three sections get the building-list keys; their -kaiin counterparts below
        // are listed without an edit function.
        for (const char* name : {"Kyojyu", "Jigyo", "Chusya"})
            sections.push_back({QString::fromUtf8(name), fillBuildingListKeys});
        for (const char* name :
             {"Kyojyu-kaiin", "Jigyo-kaiin", "Chusya-kaiin", "HPColor", "HPColor-kaiin", "Edition"})
            sections.push_back({QString::fromUtf8(name)});
        convertSections(source, target, sections);
    });
}

ProcedureResult cZelkFileConvertCore::DoSysInf() {
    const SettingsFile file{.procedure = QStringLiteral("DoSysInf"),
                            .caption = QStringLiteral("コンバート中 → SysInf.ini"),
                            .pattern = QStringLiteral(R"(\\(?:b_|t_)?(system\\)(?:b_|t_)?(sysinf\.ini)$)")};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        // The profile object is a shared member, so file, section, key and default must all be set
        // before GetInteger, or the read would use what an earlier caller left there. The flag is
        // read from the old file, not from the target.
        profile_->setFileName(source);
        profile_->setSectionName(QStringLiteral("C6VMR"));
        profile_->setKeyName(QStringLiteral("BUG252"));
        // With 0 as the default, a file without the flag counts as not yet converted. Only the
        // value 1 turns renumbering off; 0 or 2 leaves it on.
        profile_->setDefault(0);
        const bool renumber = profile_->GetInteger() != kImageNumbersConverted;
        auto agentImages = [this, renumber](cGroupItem& section) {
            for (const QString& key : agentImageKeys()) {
                // The key is requested before the renumber test, so all 20 keys are present
                // afterwards even when no number changes.
                const cSubItemPtr entry = utilities_->GetOrAddKey(section, key);
                const QString value = vb::Text(entry->Value());
                // Numbers that are already new must not go through ConvertImageNo a second time,
                // and an empty value has no number to convert.
                if (renumber && !value.isEmpty()) entry->setValue(ConvertImageNo(value));
            }
        };
        SettingsSections sections;
        for (const char* name : {"COLOR", "ChooseColor", "FONT", "EXTEND", "DrawGrid", "DisplayName"})
            sections.push_back({QString::fromUtf8(name)});
        sections.push_back({QStringLiteral("IMAGE"), agentImages});
        sections.push_back({QStringLiteral("Edition")});
        convertSections(source, target, sections);
    });
}

// Both sections are listed without an edit function, so this converter makes no changes of its own
// to their entries.
ProcedureResult cZelkFileConvertCore::DoSysStep() {
    const SettingsFile file{.procedure = QStringLiteral("DoSysStep"),
                            .caption = QStringLiteral("コンバート中 → SysStep.ini"),
                            .pattern = QStringLiteral(R"(\\(?:b_|t_)?(system\\)(?:b_|t_)?(sysstep\.ini)$)")};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        convertSections(source, target, {{QStringLiteral("Property")}, {QStringLiteral("Edition")}});
    });
}
