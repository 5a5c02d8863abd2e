/*
 * Converts buildings and their links to properties, refilling the new tables row by row from the
 * old ones. For a building, a column table decides how each value is derived: most entries name a
 * ColumnReader reading, three name a rule that special works out. A flag travels through the
 * columns of one row, so that the update time can depend on what happened to the transaction type
 * before it. Links take a shorter path with three numeric columns and a selection that leaves some
 * rows out.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "services/cLogger2.h"

#include <array>
#include <functional>
#include <variant>

namespace {

// The rules that need more of the row than the column's own value.
enum class Rule { TransactionType, UpdateTime, One };

// The type held in rule tells assignBuilding which path a column takes. A source redirects only
// the read: 棟コード is filled from the old 棟番号 with the same reading, so both new columns get the
// same value.
struct BuildingColumn {
    const char* column;
    std::variant<Reading, Rule> rule;
    const char* source;  // nullptr: the column of the same name
};

// The order matters: 取引態様 must stay ahead of 更新日時, because its rule is handed the flag that the
// time's rule looks at. Behind it, a rewritten type would leave the old time in place.
constexpr std::array<BuildingColumn, 74> kBuildingColumns{{
    {"棟番号", Reading::Raw, nullptr},
    {"棟コード", Reading::Raw, "棟番号"},
    {"種別", Reading::Raw, nullptr},
    {"沿線番号", Reading::LineNumber, nullptr},
    {"沿線", Reading::Text, nullptr},
    {"駅番号", Reading::LineNumber, nullptr},
    {"駅名", Reading::Text, nullptr},
    {"バス", Reading::Minutes, nullptr},
    {"徒歩", Reading::Minutes, nullptr},
    {"タイプ", Reading::Text, nullptr},
    {"棟物件名", Reading::Text, nullptr},
    {"棟物件名フリガナ", Reading::Text, nullptr},
    {"郵便番号", Reading::Text, nullptr},
    {"住所1", Reading::Text, nullptr},
    {"住所2", Reading::Text, nullptr},
    {"建物構造", Reading::Text, nullptr},
    {"和暦築年月", Reading::Text, nullptr},
    {"取引態様", Rule::TransactionType, nullptr},
    {"火災保険", Reading::Text, nullptr},
    {"火災保険料", Reading::Number, nullptr},
    {"保険期間", Reading::Text, nullptr},
    {"HP公開", Reading::Raw, nullptr},
    {"駐車場在否", Reading::Text, nullptr},
    {"メモ", Reading::Raw, nullptr},
    {"バス停種別", Reading::Text, nullptr},
    {"バス停名", Reading::Text, nullptr},
    {"バス停手段", Reading::Text, nullptr},
    {"バス停時間", Reading::Minutes, nullptr},
    {"沿線番号2", Reading::LineNumber, nullptr},
    {"沿線2", Reading::Text, nullptr},
    {"駅番号2", Reading::LineNumber, nullptr},
    {"駅名2", Reading::Text, nullptr},
    {"バス2", Reading::Minutes, nullptr},
    {"徒歩2", Reading::Minutes, nullptr},
    {"沿線番号3", Reading::LineNumber, nullptr},
    {"沿線3", Reading::Text, nullptr},
    {"駅番号3", Reading::LineNumber, nullptr},
    {"駅名3", Reading::Text, nullptr},
    {"バス3", Reading::Minutes, nullptr},
    {"徒歩3", Reading::Minutes, nullptr},
    {"西暦築年月", Reading::Text, nullptr},
    {"Webコメント", Reading::Raw, nullptr},
    {"沿線表示番号", Reading::Number, nullptr},
    {"駅表示番号", Reading::Number, nullptr},
    {"沿線表示番号2", Reading::Number, nullptr},
    {"駅表示番号2", Reading::Number, nullptr},
    {"沿線表示番号3", Reading::Number, nullptr},
    {"駅表示番号3", Reading::Number, nullptr},
    {"総戸数", Reading::Number, nullptr},
    {"契約期間", Reading::Text, nullptr},
    {"更新", Reading::Text, nullptr},
    {"更新料", Reading::Text, nullptr},
    {"距離", Reading::Number, nullptr},
    {"距離2", Reading::Number, nullptr},
    {"距離3", Reading::Number, nullptr},
    {"小学校区", Reading::Text, nullptr},
    {"中学校区", Reading::Raw, nullptr},
    {"最寄施設距離", Reading::Number, nullptr},
    {"小学校距離", Reading::Number, nullptr},
    {"中学校距離", Reading::Number, nullptr},
    {"保証会社利用", Reading::Number, nullptr},
    {"保証会社名", Reading::Text, nullptr},
    {"保証会社利用料", Reading::Text, nullptr},
    {"棟情報更新", Rule::One, nullptr},
    {"登録日", Reading::Raw, nullptr},
    {"更新日時", Rule::UpdateTime, nullptr},
    {"写真1", Reading::Raw, nullptr},
    {"写真2", Reading::Raw, nullptr},
    {"写真3", Reading::Raw, nullptr},
    {"写真4", Reading::Raw, nullptr},
    {"写真5", Reading::Raw, nullptr},
    {"備考", Reading::Raw, nullptr},
    {"階建", Reading::Number, nullptr},
    {"区分", Reading::Text, nullptr},
}};

// The old column is read only by the rules that use it: a new-only column has none.
QVariant special(Rule rule, const std::function<QVariant()>& old, bool& rewritten) {
    switch (rule) {
        case Rule::TransactionType:
            return ColumnReader::transactionType(old(), rewritten);
        case Rule::UpdateTime:
            // A building whose transaction type was rewritten counts as changed now and gets the
            // current time as text; otherwise the old value passes through without any reading
            // applied.
            return rewritten ? QVariant(vb::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))) : old();
        case Rule::One:
            // The same value for every building. old() is not called, so the old table needs no
            // column of this name.
            return qint16(1);
    }
    // Each enumerator returns inside the switch; this gives an invalid QVariant for a value
    // outside the enum, so that no path ends without a return.
    return {};
}

}  // namespace

ProcedureResult cZelkDbConvertCore::Do棟マスタ() {
    return runTable(
        QStringLiteral("Do棟マスタ"), QStringLiteral("コンバート中 → 棟マスタデータ"),
        [&](bool& result) {
            convertBuildings();
            result = true;
        },
        ProcedureResult::Empty);
}

void cZelkDbConvertCore::convertBuildings() {
    const qint32 total = utilities_->GetRecordCount(oldDb_, QStringLiteral("棟マスタ"));
    // Emptied before the first row is added, so that a repeated conversion does not enter the
    // buildings twice.
    utilities_->ClearTable(newDb_, QStringLiteral("棟マスタ"), QString());
    jet::Recordset source = oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM 棟マスタ ORDER BY 棟番号"));
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM 棟マスタ"));
    qint32 done = 0;
    while (!source.Eof()) {
        target.AddNew();
        // Fills the pending new row, so it has to stand between AddNew and Update.
        assignBuilding(source, target);
        target.Update();
        source.MoveNext();
        // The count is raised before the report: the first building reports 1, and the last one
        // reports total, since the selection has no filter.
        reportRowProgress(total, ++done, RowBar::EmptyUncapped);
    }
    Logger().InfoOut(QStringLiteral("棟マスタ - count:") + QString::number(done));
}

void cZelkDbConvertCore::assignBuilding(const jet::Recordset& source, jet::Recordset& target) {
    // Starts afresh for each building; kept over the loop, one rewritten type would give all later
    // buildings a new update time.
    bool rewritten = false;
    for (const BuildingColumn& column : kBuildingColumns) {
        const QString name = QString::fromUtf8(column.column);
        const auto old = [&] {
            return source.value(QString::fromUtf8(column.source ? column.source : column.column));
        };
        // std::get throws for the alternative that is not held, so the held type is tested first.
        // Only special receives the flag; plain readings neither see nor change it.
        const QVariant value = std::holds_alternative<Reading>(column.rule)
                                   ? ColumnReader::read(std::get<Reading>(column.rule), old())
                                   : special(std::get<Rule>(column.rule), old, rewritten);
        target.setValue(name, value);
    }
}

ProcedureResult cZelkDbConvertCore::Do棟物件() {
    return runTable(QStringLiteral("Do棟物件"), QStringLiteral("コンバート中 → 棟物件データ"),
                    [&](bool& result) {
                        convertBuildingLinks();
                        result = true;
                    });
}

// Links of buildings that the old installation deleted are left behind.
void cZelkDbConvertCore::convertBuildingLinks() {
    // Counts the whole link table, while done rises only for links that pass the selection: with
    // 100 links of which 5 are left behind, the last report is 95 of 100.
    const qint32 total = utilities_->GetRecordCount(oldDb_, QStringLiteral("棟物件"));
    utilities_->ClearTable(newDb_, QStringLiteral("棟物件"), QString());
    // One history row with the same 棟番号 is enough to drop a link, and several make no difference.
    // A link whose 棟番号 is Null equals no history row and therefore stays in.
    jet::Recordset source = oldDb_.OpenRecordset(
        QStringLiteral("SELECT * FROM 棟物件 WHERE NOT EXISTS(SELECT * FROM 棟削除履歴 WHERE "
                       "棟物件.棟番号=棟削除履歴.棟番号) ORDER BY 表示順位"));
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM 棟物件"));
    qint32 done = 0;
    while (!source.Eof()) {
        target.AddNew();
        // The same name serves for reading and writing, and all three values go through the number
        // conversion; other columns of the old table are not carried over.
        for (const QString& name :
             {QStringLiteral("棟番号"), QStringLiteral("物件番号"), QStringLiteral("表示順位")})
            target.setValue(name, ColumnReader::number(source.value(name)));
        target.Update();
        source.MoveNext();
        reportRowProgress(total, ++done, RowBar::EmptyUncapped);
    }
    // Logs the links written, not the size of the old table.
    Logger().InfoOut(QStringLiteral("棟物件 - count:") + QString::number(done));
}
