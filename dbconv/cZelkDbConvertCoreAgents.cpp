/*
 * Converts the old agent master into the new one through a fixed list of 25 columns, and hands two
 * further tables to copyListedTable by procedure name alone. Do業者 gives runTable its name, a
 * caption and a lambda; the lambda calls convertRowsByRule with the ordered old rows and the copy
 * to apply to a row.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "dbconv/ColumnReader.h"

#include <array>

namespace {

// Only the name and the e-mail address lose their line breaks; notes keep theirs.
constexpr std::array<ColumnReading, 25> kAgentColumns{{
    {"業者No", Reading::Raw},
    {"業者名", Reading::OneLine},
    {"業者名フリガナ", Reading::Trimmed},
    {"業者Tel", Reading::Trimmed},
    {"業者Fax", Reading::Trimmed},
    {"業者Email", Reading::OneLine},
    {"URL", Reading::Trimmed},
    {"業者種別", Reading::Raw},
    {"ランク", Reading::Trimmed},
    {"業者メモ", Reading::Trimmed},
    {"業者郵便番号", Reading::Trimmed},
    {"住所", Reading::Trimmed},
    {"メール送信日", Reading::Trimmed},
    {"FAX送信日", Reading::Trimmed},
    {"携帯電話", Reading::Trimmed},
    {"自宅郵便番号", Reading::Trimmed},
    {"自宅住所", Reading::Trimmed},
    {"自宅Tel", Reading::Trimmed},
    {"自宅携帯電話", Reading::Trimmed},
    {"自宅Fax", Reading::Trimmed},
    {"自宅Email", Reading::Trimmed},
    {"家族構成", Reading::Trimmed},
    {"備考", Reading::Trimmed},
    {"編集日", Reading::Raw},
    {"契約", Reading::Trimmed},
}};

}  // namespace

ProcedureResult cZelkDbConvertCore::Do業者() {
    return runTable(QStringLiteral("Do業者"), tableCaption(QStringLiteral("業者")), [&](bool& result) {
        convertRowsByRule(oldDb_, QStringLiteral("SELECT * FROM 業者マスタ ORDER BY 業者No"), newDb_,
                          QStringLiteral("業者マスタ"), [](const jet::Recordset& from, jet::Recordset& to) {
                              // The selection reads every old column, but only the listed ones are
                              // written here; a further column gets no value until it has an entry
                              // in the list.
                              ColumnReader::copy(from, to, kAgentColumns);
                          });
        // Reached only when the copy returns normally; an exception leaves result as runTable
        // passed it.
        result = true;
    });
}

ProcedureResult cZelkDbConvertCore::Do業者FAX() {
    return copyListedTable(QStringLiteral("Do業者FAX"));
}

ProcedureResult cZelkDbConvertCore::Do口座番号() {
    return copyListedTable(QStringLiteral("Do口座番号"));
}
