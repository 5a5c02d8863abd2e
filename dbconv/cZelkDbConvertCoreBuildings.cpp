#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "services/cLogger2.h"

#include <array>

namespace {

enum class Rule { Raw, Text, Number, LineNumber, Minutes, TransactionType, UpdateTime, One };

struct BuildingColumn {
    const char* column;
    Rule rule;
    const char* source;  // nullptr: the column of the same name
};

constexpr std::array<BuildingColumn, 74> kBuildingColumns{{
    {"棟番号", Rule::Raw, nullptr},
    {"棟コード", Rule::Raw, "棟番号"},
    {"種別", Rule::Raw, nullptr},
    {"沿線番号", Rule::LineNumber, nullptr},
    {"沿線", Rule::Text, nullptr},
    {"駅番号", Rule::LineNumber, nullptr},
    {"駅名", Rule::Text, nullptr},
    {"バス", Rule::Minutes, nullptr},
    {"徒歩", Rule::Minutes, nullptr},
    {"タイプ", Rule::Text, nullptr},
    {"棟物件名", Rule::Text, nullptr},
    {"棟物件名フリガナ", Rule::Text, nullptr},
    {"郵便番号", Rule::Text, nullptr},
    {"住所1", Rule::Text, nullptr},
    {"住所2", Rule::Text, nullptr},
    {"建物構造", Rule::Text, nullptr},
    {"和暦築年月", Rule::Text, nullptr},
    {"取引態様", Rule::TransactionType, nullptr},
    {"火災保険", Rule::Text, nullptr},
    {"火災保険料", Rule::Number, nullptr},
    {"保険期間", Rule::Text, nullptr},
    {"HP公開", Rule::Raw, nullptr},
    {"駐車場在否", Rule::Text, nullptr},
    {"メモ", Rule::Raw, nullptr},
    {"バス停種別", Rule::Text, nullptr},
    {"バス停名", Rule::Text, nullptr},
    {"バス停手段", Rule::Text, nullptr},
    {"バス停時間", Rule::Minutes, nullptr},
    {"沿線番号2", Rule::LineNumber, nullptr},
    {"沿線2", Rule::Text, nullptr},
    {"駅番号2", Rule::LineNumber, nullptr},
    {"駅名2", Rule::Text, nullptr},
    {"バス2", Rule::Minutes, nullptr},
    {"徒歩2", Rule::Minutes, nullptr},
    {"沿線番号3", Rule::LineNumber, nullptr},
    {"沿線3", Rule::Text, nullptr},
    {"駅番号3", Rule::LineNumber, nullptr},
    {"駅名3", Rule::Text, nullptr},
    {"バス3", Rule::Minutes, nullptr},
    {"徒歩3", Rule::Minutes, nullptr},
    {"西暦築年月", Rule::Text, nullptr},
    {"Webコメント", Rule::Raw, nullptr},
    {"沿線表示番号", Rule::Number, nullptr},
    {"駅表示番号", Rule::Number, nullptr},
    {"沿線表示番号2", Rule::Number, nullptr},
    {"駅表示番号2", Rule::Number, nullptr},
    {"沿線表示番号3", Rule::Number, nullptr},
    {"駅表示番号3", Rule::Number, nullptr},
    {"総戸数", Rule::Number, nullptr},
    {"契約期間", Rule::Text, nullptr},
    {"更新", Rule::Text, nullptr},
    {"更新料", Rule::Text, nullptr},
    {"距離", Rule::Number, nullptr},
    {"距離2", Rule::Number, nullptr},
    {"距離3", Rule::Number, nullptr},
    {"小学校区", Rule::Text, nullptr},
    {"中学校区", Rule::Raw, nullptr},
    {"最寄施設距離", Rule::Number, nullptr},
    {"小学校距離", Rule::Number, nullptr},
    {"中学校距離", Rule::Number, nullptr},
    {"保証会社利用", Rule::Number, nullptr},
    {"保証会社名", Rule::Text, nullptr},
    {"保証会社利用料", Rule::Text, nullptr},
    {"棟情報更新", Rule::One, nullptr},
    {"登録日", Rule::Raw, nullptr},
    {"更新日時", Rule::UpdateTime, nullptr},
    {"写真1", Rule::Raw, nullptr},
    {"写真2", Rule::Raw, nullptr},
    {"写真3", Rule::Raw, nullptr},
    {"写真4", Rule::Raw, nullptr},
    {"写真5", Rule::Raw, nullptr},
    {"備考", Rule::Raw, nullptr},
    {"階建", Rule::Number, nullptr},
    {"区分", Rule::Text, nullptr},
}};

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
    utilities_->ClearTable(newDb_, QStringLiteral("棟マスタ"), QString());
    jet::Recordset source = oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM 棟マスタ ORDER BY 棟番号"));
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM 棟マスタ"));
    qint32 done = 0;
    while (!source.Eof()) {
        target.AddNew();
        assignBuilding(source, target);
        target.Update();
        source.MoveNext();
        reportRowProgress(total, ++done, RowBar::EmptyUncapped);
    }
    Logger().InfoOut(QStringLiteral("棟マスタ - count:") + QString::number(done));
}

void cZelkDbConvertCore::assignBuilding(const jet::Recordset& source, jet::Recordset& target) {
    bool rewritten = false;
    for (const BuildingColumn& column : kBuildingColumns) {
        const QString name = QString::fromUtf8(column.column);
        const auto old = [&] {
            return source.value(QString::fromUtf8(column.source ? column.source : column.column));
        };
        QVariant value;
        switch (column.rule) {
            case Rule::Raw:
                value = old();
                break;
            case Rule::Text:
                value = ColumnReader::text(old());
                break;
            case Rule::Number:
                value = ColumnReader::number(old());
                break;
            case Rule::LineNumber:
                value = ColumnReader::lineNumber(old());
                break;
            case Rule::Minutes:
                value = ColumnReader::minutes(old());
                break;
            case Rule::TransactionType:
                value = ColumnReader::transactionType(old(), rewritten);
                break;
            case Rule::UpdateTime:
                value =
                    rewritten ? QVariant(vb::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))) : old();
                break;
            case Rule::One:
                value = qint16(1);
                break;
        }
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
    const qint32 total = utilities_->GetRecordCount(oldDb_, QStringLiteral("棟物件"));
    utilities_->ClearTable(newDb_, QStringLiteral("棟物件"), QString());
    jet::Recordset source = oldDb_.OpenRecordset(
        QStringLiteral("SELECT * FROM 棟物件 WHERE NOT EXISTS(SELECT * FROM 棟削除履歴 WHERE "
                       "棟物件.棟番号=棟削除履歴.棟番号) ORDER BY 表示順位"));
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM 棟物件"));
    qint32 done = 0;
    while (!source.Eof()) {
        target.AddNew();
        for (const QString& name :
             {QStringLiteral("棟番号"), QStringLiteral("物件番号"), QStringLiteral("表示順位")})
            target.setValue(name, ColumnReader::number(source.value(name)));
        target.Update();
        source.MoveNext();
        reportRowProgress(total, ++done, RowBar::EmptyUncapped);
    }
    Logger().InfoOut(QStringLiteral("棟物件 - count:") + QString::number(done));
}
