// The system settings files: product identification, limits, backup folder, sort-column lists, upload
// commands and the print header, section by section into the new files.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/StrConv.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/mShlwVB.h"

#include <QSet>

namespace {

// The three texts below replace whatever the old file's SYSTEM section says about the product;
// systemIdentity writes them without looking at the old values.
const QString kProgramName = QStringLiteral("賃貸営業支援システム");
const QString kManufacturer = QStringLiteral("Copyright (C) Zelkova Systems Co., Ltd. All rights reserved.");
const QString kMakerUrl = QStringLiteral("https://www.zelkova-systems.co.jp/");

// The new installation's system settings file: the seed of every numbered one, and the file whose
// stamp marks the installation as converted.
const QString kSystemConfig = QStringLiteral("system\\syscfg.ini");

// Kept as a double because it is compared with the result of Val, and narrowed to a whole number
// when it is stored.
constexpr double kMailMaxLimit = 300;
constexpr qint32 kMailMaxDefault = 100;

// The print header of the sample agency the old version shipped with.
struct SampleValue {
    const char* key;
    const char* value;
};
constexpr SampleValue kSampleHeader[] = {
    {"Company", "株式会社○△□不動産"},
    {"Address", "〒000-0000　○○県△△△市□□□000-00-00"},
    {"Tel", "00-0000-0000"},
    {"Fax", "00-0000-0000"},
    {"URL", "http://www.xxxxx.co.jp/"},
    {"Email", "info@xxxxx.co.jp"},
    {"License", "○○○知事免許（△）□□□□□号"},
    {"Member1", "（社）○○○○協会会員"},
    {"Member2", "（社）△△△△協会会員"},
    {"Member3", "（社）□□□□協会会員"},
};

// Columns the new lists do not have, by the list's property kind.
const QStringList kCommonSortItems = {"元付業者No", "客付業者No",     "種目コード",
                                      "特選コード", "特色コード",     "物件情報更新",
                                      "オーナーNo", "画像有無コード", "画像公開方式"};
// The index is the kind given to RemoveSortItems, 0 to 2. Lists of kind 3 have no entry here and
// lose only the common columns.
const QStringList kKindSortItems[] = {
    {"坪賃料", "坪管理費", "階迄", "車長", "車幅", "車高", "重量", "消費税"},
    {"総戸数", "小学校区", "中学校区", "小学校距離", "中学校距離", "向き", "間取番号", "部屋数", "間取詳細",
     "間取予備", "間取", "車長", "車幅", "車高", "重量", "消費税"},
    {"向き",       "間取番号",         "部屋数",       "間取詳細",   "間取予備",         "間取",
     "和暦築年月", "火災保険料",       "火災保険",     "保険期間",   "駐車場料金",       "駐車場在否",
     "西暦築年月", "契約タイプ",       "更新料金単位", "更新料金",   "契約更新期間ヶ月", "契約更新期間",
     "更新期間",   "フリーレント単位", "フリーレント", "めやす賃料", "めやす表示"},
};

const QStringList kSortListKeys = {"MastSortItem", "DBDelSortItem", "EstPrintSortItem"};
const QStringList kOuterCommands = {"OuterFtpCmdHp", "OuterFtpCmdHpsort", "OuterFtpCmdFlash", "OuterFtpCmdPm",
                                    "OuterFtpCmdMailForm"};
// These sections get no rule, so convertSections merges them through CopyProfileSection instead of
// rewriteSection.
const QStringList kCarriedSections = {"Area",   "Internet", "MEMBER",     "Schedule", "INDEX",  "CMatch",
                                      "EMatch", "Shumoku",  "Evaluation", "Default",  "Edition"};

// The entry must not be null: callers either test the result of FindItem first or take the entry
// from GetOrAddKey.
QString text(const cSubItemPtr& entry) {
    return vb::Text(entry->Value());
}

// The sample values are recognised in either width.
void clearSampleHeader(cGroupItem& section) {
    const cFileUtilities utilities;
    // A header key the old file lacks is added, so the new file's own value for it does not come
    // through the merge.
    for (const SampleValue& sample : kSampleHeader) {
        const cSubItemPtr entry = utilities.GetOrAddKey(section, QString::fromUtf8(sample.key));
        // Only a full match is emptied: "00-0000-0000" in Tel goes, even in full-width digits,
        // while an agency's real number stays.
        if (vb::StrConvNarrow(text(entry)) == vb::StrConvNarrow(QString::fromUtf8(sample.value)))
            entry->setValue(QString());
    }
    // These two have no sample text to compare with; they only have to exist, and a value already
    // there is kept.
    utilities.GetOrAddKey(section, QStringLiteral("Member4"));
    utilities.GetOrAddKey(section, QStringLiteral("Member5"));
}

}  // namespace

// For kind 0, "賃料,坪賃料,車長,オーナーNo" becomes "賃料": 坪賃料 and 車長 are in that kind's list, オーナーNo in the
// common one. The order of the remaining columns is kept.
QString cZelkFileConvertCore::RemoveSortItems(const QString& list, qint32 kind) {
    QSet<QString> removed(kCommonSortItems.begin(), kCommonSortItems.end());
    // A kind outside the table is not an error; it just adds nothing to the common columns.
    if (kind >= 0 && kind < qint32(std::size(kKindSortItems)))
        removed.unite(QSet<QString>(kKindSortItems[kind].begin(), kKindSortItems[kind].end()));
    // Whole elements only: a name inside a longer one stays, and every occurrence goes.
    QStringList kept;
    // Elements are compared untrimmed, so a name with a blank beside it does not match and stays.
    // Empty elements stay as well.
    for (const QString& item : list.split(QLatin1Char(',')))
        if (!removed.contains(item)) kept.append(item);
    return kept.join(QLatin1Char(','));
}

void cZelkFileConvertCore::systemIdentity(cGroupItem& section) const {
    utilities_->SetKeyValue(section, QStringLiteral("SystemName"), systemName_);
    utilities_->SetKeyValue(section, QStringLiteral("ProgramName"), kProgramName);
    utilities_->SetKeyValue(section, QStringLiteral("Manufacturer"), kManufacturer);
    utilities_->SetKeyValue(section, QStringLiteral("URL"), kMakerUrl);
}

void cZelkFileConvertCore::optionLimits(cGroupItem& section) {
    // Above 300 the value is cut to 300, and 0 becomes 100: "500" gives 300, "50" stays as
    // written, and an empty or missing entry reads as 0 and gives 100.
    const cSubItemPtr mailMax = utilities_->GetOrAddKey(section, QStringLiteral("MailMax"));
    const double limit = vb::Val(text(mailMax));
    if (limit > kMailMaxLimit)
        mailMax->setValue(qint32(kMailMaxLimit));
    else if (limit == 0)
        mailMax->setValue(kMailMaxDefault);
    // Set whatever the old file held, and the merge in rewriteSection lets it win over the new
    // file's value too.
    utilities_->SetKeyValue(section, QStringLiteral("Startup"), 0);

    // The folder is created even when the old file names no backup location, because the block
    // below may not run.
    const QString backupFolder = AddBackslash(ProgramFolder()) + QStringLiteral("db\\backup");
    MakeSureDirectoryPathExists(backupFolder);
    // Both keys are tested before GetOrAddKey is called, as that call would itself create
    // BackUpName and hide that the old file had none.
    if (utilities_->KeyExists(section, QStringLiteral("ChkBackUp")) &&
        utilities_->KeyExists(section, QStringLiteral("BackUpName"))) {
        const cSubItemPtr backup = utilities_->GetOrAddKey(section, QStringLiteral("BackUpName"));
        const QString value = text(backup);
        // The pattern captures from db\backup to the end and leaves out a b_ or t_ prefix: of
        // "\b_db\backup\daily" it captures "db\backup\daily".
        backup->setValue(
            value.isEmpty() ? backupFolder
                            : ReplacementDefaultPath(value, QStringLiteral(R"(\\(?:b_|t_)?(db\\backup.*))")));
    }

    for (const QString& key : kSortListKeys) {
        for (qint32 kind = 0; kind <= 3; ++kind) {
            // FindItem rather than GetOrAddKey: a list the old file does not have must not be
            // added empty, or it would displace the new file's list.
            const cSubItemPtr entry = section.cSubItems().FindItem(0, key + QString::number(kind), 1);
            if (entry && !text(entry).isEmpty()) entry->setValue(RemoveSortItems(text(entry), kind));
        }
    }
}

void cZelkFileConvertCore::uploadPaths(cGroupItem& section) {
    const cSubItemPtr client = utilities_->GetOrAddKey(section, QStringLiteral("UseFtpClient"));
    // An existing choice is kept; only a missing or empty one becomes 0.
    if (text(client).isEmpty()) client->setValue(0);
    for (const QString& key : kOuterCommands) {
        const cSubItemPtr entry = section.cSubItems().FindItem(0, key, 1);
        // Commands that are absent or empty are left alone. In the others the pattern looks for a
        // path part starting with temp, again without its prefix.
        if (entry && !text(entry).isEmpty())
            entry->setValue(ReplacementDefaultPath(text(entry), QStringLiteral(R"(\\(?:b_|t_)?(temp.*))")));
    }
}

ProcedureResult cZelkFileConvertCore::DoSysCfg() {
    // The pattern takes syscfg.ini and syscfg0.ini to syscfg99.ini, with an optional prefix on the
    // folder, the file or both. The unnumbered target is the one convertSettingsFiles leaves
    // unstamped here; numbered targets are stamped in the same write as their sections.
    const SettingsFile file{
        .procedure = QStringLiteral("DoSysCfg"),
        .caption = QStringLiteral("コンバート中 → SysCfg.ini"),
        .pattern = QStringLiteral(R"(\\(?:b_|t_)?(system\\)(?:b_|t_)?(syscfg\d{0,2}\.ini)$)"),
        .seed = kSystemConfig,
        .stampedAtRunEnd = kSystemConfig};
    return convertSettingsFiles(file, [this](const QString& source, const QString& target) {
        // No target name is given, so each section is written under the name it is read from.
        SettingsSections sections = {
            {QStringLiteral("SYSTEM"), [this](cGroupItem& s) { systemIdentity(s); }},
            {QStringLiteral("Option"), [this](cGroupItem& s) { optionLimits(s); }},
            {QStringLiteral("Upload"), [this](cGroupItem& s) { uploadPaths(s); }},
            {QStringLiteral("Printer"), clearSampleHeader},
        };
        for (const QString& name : kCarriedSections) sections.push_back({name});
        convertSections(source, target, sections);
    });
}
