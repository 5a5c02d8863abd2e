/*
 * Converts the shared VPN definitions with a row rule of its own and passes two other VPN tables
 * to copyListedTable. For the definitions, three fixed columns are copied per row, the customer
 * number follows if the old table has it, and the VPNID counter is adjusted once the rows are in.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <array>

namespace {

constexpr std::array<ColumnReading, 3> kCommonDefinition{{
    {"VPNID", Reading::Number},
    {"契約ライセンス数", Reading::Number},
    {"管理者パスワード", Reading::Text},
}};

}  // namespace

ProcedureResult cZelkDbConvertCore::DoVPN共通定義() {
    const QString table = QStringLiteral("VPN共通定義マスタ");
    return runTable(QStringLiteral("DoVPN共通定義"), tableCaption(QStringLiteral("VPN共通定義")),
                    [&](bool& result) {
                        const QString customer = QStringLiteral("お客様番号");
                        convertRowsByRule(oldDb_, QStringLiteral("SELECT * FROM ") + table, newDb_, table,
                                          [&](const jet::Recordset& from, jet::Recordset& to) {
                                              ColumnReader::copy(from, to, kCommonDefinition);
                                              // Older tables lack the customer number; a blank one keeps the
                                              // default.
                                              if (!utilities_->FieldExists(from, customer)) return;
                                              // The trimmed text only decides whether there is a
                                              // number at all; the stored value keeps its spaces,
                                              // so " 12 " goes over unchanged while a value of
                                              // spaces alone is skipped.
                                              const QString number = vb::Text(from.value(customer));
                                              if (!vb::Trim(number).isEmpty()) to.setValue(customer, number);
                                          });
                        // The rows bring their old VPNID values with them, so the counter is
                        // adjusted after the last row and not before.
                        utilities_->AdjustAutoNumberSeekCounter(newDb_, table, QStringLiteral("VPNID"));
                        result = true;
                    });
}

ProcedureResult cZelkDbConvertCore::DoVPN管理者() {
    return copyListedTable(QStringLiteral("DoVPN管理者"));
}

ProcedureResult cZelkDbConvertCore::DoVPNマスタ() {
    return copyListedTable(QStringLiteral("DoVPNマスタ"));
}
