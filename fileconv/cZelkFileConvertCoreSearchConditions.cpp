// Saved search conditions of the find, fixedkey and schedul folders.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "services/mShlwVB.h"

namespace {

const char* const kConditionPatterns[] = {
    R"(\\(?:b_|t_)?(system\\find\d{0,}\\b?\d{1,}\.ini)$)",
    R"(\\(?:b_|t_)?(system\\fixedkey\\\d{1,}\.ini)$)",
    R"(\\(?:b_|t_)?(system\\schedul\d{0,}\\c\d{1,}\.ini)$)",
};

// In the conditions of the "b" lists an age of "1" meant what the new version calls "0".
void buildingListAge(cGroupItem& section) {
    const cSubItemPtr entry = section.cSubItems().FindItem(0, QStringLiteral("txtChikunensu"), 1);
    if (entry && vb::Text(entry->Value()) == QStringLiteral("1")) entry->setValue(QStringLiteral("0"));
}

void keepAsItIs(cGroupItem&) {}

}  // namespace

ProcedureResult cZelkFileConvertCore::DoSearchCondition(qint32 kind) {
    const QString procedure = QStringLiteral("DoSearchCondition");
    if (kind < 0 || kind >= qint32(std::size(kConditionPatterns)))
        return runProcedure(procedure, [&]() -> Exit {
            throw vb::VbError(5, QStringLiteral("検索条件ファイルの種類が正しくありません"),
                              QStringLiteral("cZelkFileConvertCore"));
        });
    const SettingsFile file{.procedure = procedure,
                            .caption = QStringLiteral("コンバート中 → 検索条件ファイル"),
                            .pattern = QString::fromUtf8(kConditionPatterns[kind]),
                            .countName = procedure + QLatin1Char('.') + QString::number(kind)};
    return convertSettingsFiles(file, [this, kind](const QString& source, const QString& target) {
        // The "b" test counts letter case, although the selection does not.
        const bool buildingList = kind != 2 && FindFileName(source).startsWith(QLatin1Char('b'));
        const SectionRule items = buildingList ? SectionRule(buildingListAge) : SectionRule(keepAsItIs);
        convertSections(source, target, {{QStringLiteral("Items"), items}, {QStringLiteral("Edition")}});
    });
}
