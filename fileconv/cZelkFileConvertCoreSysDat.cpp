// The system data files: carried sections, paths into the old installation, the tax rate, the image
// slot comments and the CSV output presets they name.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"

#include <algorithm>
#include <map>

namespace {

// Each key holds the path of one CSV output preset; csvPresets goes through them in the OutPutCSV
// section.
const QStringList kPresetKeys = {"RegulationsFile_T_取扱物件", "RegulationsFile_顧客マスタ",
                                 "RegulationsFile_送信済みリスト", "RegulationsFile_元付業者マスタ",
                                 "RegulationsFile_客付業者マスタ"};

// Inclusive: slots run from 0 to 28, which makes 29 comments to read.
constexpr int kLastImageSlot = 28;
// Slots the new comment families do not have.
constexpr int kDroppedSlots[] = {0, 3, 9, 10};
// Each prefix starts one family of new keys, and all three families receive the same comments.
const QStringList kImageCommentPrefixes = {"ImageDef_k_", "ImageDef_z_", "ImageDef_p_"};

// The entry must not be null; the callers here test the result of FindItem before they pass it on.
QString text(const cSubItemPtr& entry) {
    return vb::Text(entry->Value());
}

// The comparison is on the exact text: "1.05" becomes "1.08", while any other spelling or rate,
// such as "1.050", is carried unchanged. A missing key is not added.
void raiseTaxRate(cGroupItem& section) {
    const cSubItemPtr entry = section.cSubItems().FindItem(0, QStringLiteral("ExciseTax"), 1);
    if (entry && text(entry) == QStringLiteral("1.05")) entry->setValue(QStringLiteral("1.08"));
}

// The comment of ImageDef5 is copied to ImageDef_k_5, ImageDef_z_5 and ImageDef_p_5. With four of
// 29 slots dropped, 25 remain in each of three families, so 75 keys are set. The old ImageDef keys
// themselves stay in the section.
void spreadImageComments(cGroupItem& section) {
    const cFileUtilities utilities;
    QStringList comments;
    // Dropped slots are read too, and a missing one adds an empty text, so that the position in
    // the list always equals the slot number used below.
    for (int slot = 0; slot <= kLastImageSlot; ++slot) {
        const cSubItemPtr entry = section.cSubItems().FindItem(0, QStringLiteral("ImageDef%1").arg(slot), 1);
        comments.append(entry ? text(entry) : QString());
    }
    for (const QString& prefix : kImageCommentPrefixes) {
        for (int slot = 0; slot <= kLastImageSlot; ++slot) {
            if (std::find(std::begin(kDroppedSlots), std::end(kDroppedSlots), slot) !=
                std::end(kDroppedSlots))
                continue;
            // An empty comment is written as well, so a slot the old file left blank also blanks
            // the new file's default for it.
            utilities.SetKeyValue(section, prefix + QString::number(slot), comments.at(slot));
        }
    }
}

}  // namespace

// A preset the mapping moved is reached by the run over the whole old tree, and one inside either
// installation is that run's or the new installation's own: only presets kept elsewhere go on.
bool cZelkFileConvertCore::handsOnPreset(const QString& path) {
    // The blank test matters beyond saving work: DoCsvOutput takes an empty path as the order to
    // convert every preset of the old folder.
    return !vb::Trim(path).isEmpty() && !insideKnownFolder(path);
}

// Runs as the rule of the OutPutCSV section. Each preset path is first mapped to the new
// installation, and a path the mapping leaves alone may have its file converted where it lies.
void cZelkFileConvertCore::csvPresets(cGroupItem& section) {
    for (const QString& key : kPresetKeys) {
        // A preset key the old file lacks is skipped rather than added, so nothing is set over the
        // new file's value.
        const cSubItemPtr entry = section.cSubItems().FindItem(0, key, 1);
        if (!entry) continue;
        const QString value = text(entry);
        // The pattern captures from system\output onwards, without a b_ or t_ prefix on the
        // folder.
        const QString mapped =
            ReplacementDefaultPath(value, QStringLiteral(R"(\\(?:b_|t_)?(system\\output.*))"));
        // Stored before the preset conversion starts, so the entry keeps its path however that
        // conversion ends.
        entry->setValue(mapped);
        Logger().DebugOut(QStringLiteral("DoSysDat→StackCall"));
        // What the preset conversion makes of it is its own to report.
        if (mapped == value && handsOnPreset(mapped)) DoCsvOutput(mapped);
    }
}

// Both the list of what is carried over and the order of the merge. A section not named here is
// not read from the old file, and a rule in DoSysDat takes effect only if its section is listed.
const QStringList& cZelkFileConvertCore::SysDatSections() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList sections = {"Window",
                                         "System",
                                         "Task",
                                         "CheckCols-1",
                                         "CheckCols-0",
                                         "CheckCols-5",
                                         "CheckCols-32",
                                         "Panel-1",
                                         "Panel-5",
                                         "Panel-7",
                                         "Panel-9",
                                         "Panel-28",
                                         "Panel-29",
                                         "Panel-30",
                                         "Panel-32",
                                         "Panel-33",
                                         "Panel-62",
                                         "Thumbnail",
                                         "SrchSetting-0",
                                         "HpDefault",
                                         "Color",
                                         "HpSort",
                                         "SendData",
                                         "Initial",
                                         "Plan",
                                         "CustListViewPrint",
                                         "CustomFixedProperty",
                                         "CustPrint",
                                         "Environ",
                                         "EstPrintFontSize",
                                         "Map",
                                         "MatchingProperty",
                                         "OutPutCSV",
                                         "PcMail",
                                         "PhMail",
                                         "Unit",
                                         "SixDay",
                                         "CustListCheck",
                                         "FAX",
                                         "ImageExtension",
                                         "CsvOutPutFolder",
                                         "ReinsFolder",
                                         "CsvGetFolder",
                                         "ResizeSet",
                                         "SecretSet",
                                         "PlacementProperty",
                                         "ImageProperty",
                                         "FindList",
                                         "YousiNini",
                                         "SendDrawing",
                                         "SendList",
                                         "MessagePut",
                                         "RankName",
                                         "DefaultEasyComment",
                                         "FileManageFolder",
                                         "PlacementPut",
                                         "SaranariSet",
                                         "Edition"};
    return sections;
}

ProcedureResult cZelkFileConvertCore::DoSysDat() {
    // Without a stampedAtRunEnd entry, every target is stamped in its own write, the unnumbered
    // sysdat.ini included. A numbered file the new installation lacks, such as sysdat2.ini, starts
    // as a copy of the seed.
    const SettingsFile file{
        .procedure = QStringLiteral("DoSysDat"),
        .caption = QStringLiteral("コンバート中 → SysDat.ini"),
        .pattern = QStringLiteral(R"(\\(?:b_|t_)?(system\\)(?:b_|t_)?(sysdat\d{0,2}\.ini)$)"),
        .seed = QStringLiteral("system\\sysdat.ini")};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        // Makes a rule that maps the folder paths held by the given keys. The keys are captured by
        // value because the rule is called after this function has returned.
        auto folders = [this](QStringList keys) -> SectionRule {
            return [this, keys](cGroupItem& section) {
                for (const QString& key : keys) {
                    const cSubItemPtr entry = section.cSubItems().FindItem(0, key, 1);
                    // An empty folder setting stays empty instead of being turned into a path.
                    if (entry && !text(entry).isEmpty())
                        entry->setValue(TestReplacementDefaultPath(text(entry)));
                }
            };
        };
        // Only sections whose values must change have an entry; the names have to match those in
        // SysDatSections exactly, letter case included.
        const std::map<QString, SectionRule> rules = {
            {QStringLiteral("OutPutCSV"), [this](cGroupItem& s) { csvPresets(s); }},
            {QStringLiteral("Unit"), raiseTaxRate},
            {QStringLiteral("CsvOutPutFolder"), folders({"CsvOutFld"})},
            {QStringLiteral("ReinsFolder"), folders({"ReFld"})},
            {QStringLiteral("CsvGetFolder"), folders({"CsvGetFld"})},
            {QStringLiteral("DefaultEasyComment"), spreadImageComments},
            {QStringLiteral("FileManageFolder"),
             folders({"FileManager", "AgentFileManager", "CustFileManager"})},
        };
        SettingsSections sections;
        for (const QString& name : SysDatSections()) {
            const auto rule = rules.find(name);
            // An empty rule sends the section down the plain copy in convertSections: Unit gets
            // raiseTaxRate, while Window has no entry and is merged as it is.
            sections.push_back({name, rule == rules.end() ? SectionRule() : rule->second});
        }
        // The rules run inside this call, so presets named in OutPutCSV are converted while the
        // system data file is still being put together.
        convertSections(source, target, sections);
    });
}
