#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"

#include <array>

namespace {

// The template texts keep their line breaks and outer blanks.
constexpr std::array<ColumnReading, 10> kTemplateColumns{{
    {"番号", Reading::Raw},
    {"タイトル", Reading::Text},
    {"件名", Reading::Text},
    {"本体", Reading::Text},
    {"切替フラグ", Reading::Number},
    {"携帯フラグ", Reading::Number},
    {"規定", Reading::Raw},
    {"動作", Reading::Number},
    {"表示順", Reading::Number},
    {"動作Index", Reading::Number},
}};

}  // namespace

ProcedureResult cZelkDbConvertCore::Do雛型署名() {
    const QString base = QStringLiteral("雛形署名マスタ");
    return runTable(
        QStringLiteral("Do雛型署名"), tableCaption(QStringLiteral("雛型署名")), [&](bool& result) {
            // Every missing branch table first, so that none is filled before all exist.
            createMissingTables(newDb_, base, oldBranchTables(base), true);
            for (const QString& name : oldBranchTables(base)) {
                Logger().DebugOut(name);
                convertRowsByRule(oldDb_,
                                  QStringLiteral("SELECT * FROM [") + name +
                                      QStringLiteral("] ORDER BY 動作 ASC, 表示順 ASC"),
                                  newDb_, name, [](const jet::Recordset& from, jet::Recordset& to) {
                                      ColumnReader::copy(from, to, kTemplateColumns);
                                  });
            }
            result = true;
        });
}

// No entry record and no caption of its own: the generic copy shows its progress on the bar.
ProcedureResult cZelkDbConvertCore::Do雛形説明() {
    return runTable({.procedure = QStringLiteral("Do雛形説明"), .entryRecord = false}, [this](bool& result) {
        copyBranchTables(oldDb_, newDb_, QStringLiteral("雛形説明マスタ"), cDbUtilities::kNoReset);
        result = true;
    });
}
