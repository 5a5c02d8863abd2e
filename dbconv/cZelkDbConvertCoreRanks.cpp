#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StrConv.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"

#include <QSet>

#include <array>

namespace {

constexpr qint16 kRenewalFeeFlag = 30;

QString bracketed(const QString& table) {
    return QLatin1Char('[') + table + QLatin1Char(']');
}

// A rank row's four values as one text, for telling a copied row from a shipped one.
QString rankKey(const QVariant& number, const QVariant& flag, const QVariant& name, const QVariant& order) {
    return vb::Text(number) + QLatin1Char('\t') + vb::Text(flag) + QLatin1Char('\t') + vb::Text(name) +
           QLatin1Char('\t') + vb::Text(order);
}

}  // namespace

ProcedureResult cZelkDbConvertCore::Doアクション() {
    return runTable(QStringLiteral("Doアクション"), tableCaption(QStringLiteral("アクション")),
                    [&](bool& result) {
                        // Without any old action table the walk fails with a result-text entry naming it.
                        result = copyBranchTables(QStringLiteral("アクションマスタ"),
                                                  QStringLiteral("アクションNo"), true) > 0;
                    });
}

ProcedureResult cZelkDbConvertCore::Doルール() {
    return runTable(QStringLiteral("Doルール"), tableCaption(QStringLiteral("ルール")), [&](bool& result) {
        copyBranchTables(QStringLiteral("ルールマスタ"), QStringLiteral("ルールNo"), false);
        result = true;
    });
}

// Every old branch table replaces the new one of the same name, created from the plain table first.
qint32 cZelkDbConvertCore::copyBranchTables(const QString& plain, const QString& orderBy, bool seedWithRows) {
    createMissingTables(newDb_, plain, oldBranchTables(plain), seedWithRows);
    qint32 copied = 0;
    for (const QString& table : oldBranchTables(plain)) {
        Logger().DebugOut(table);
        copied +=
            utilities_->CopyTableRecords(
                oldDb_,
                QStringLiteral("SELECT * FROM ") + bracketed(table) + QStringLiteral(" ORDER BY ") + orderBy,
                newDb_, QStringLiteral("SELECT * FROM ") + bracketed(table), table, QString(), true)
                ? 1
                : 0;
    }
    return copied;
}

ProcedureResult cZelkDbConvertCore::Doランク() {
    return runTable(QStringLiteral("Doランク"), tableCaption(QStringLiteral("ランク")), [&](bool& result) {
        const QString plain = QStringLiteral("ランクマスタ");
        createMissingTables(newDb_, plain, oldBranchTables(plain), true);
        RenewalFeeListMake();
        for (const QString& table : oldBranchTables(plain)) convertRankTable(table);
        result = true;
    });
}

// The rows the new installation ships (切替フラグ 32 and above) stay; the rest come from the old table,
// followed by the renewal-fee ranks.
void cZelkDbConvertCore::convertRankTable(const QString& table) {
    Logger().DebugOut(table);
    const auto fees = static_cast<qint32>(renewalFees_.size());
    const qint32 total = utilities_->GetRecordCount(oldDb_, bracketed(table)) + fees;
    utilities_->ClearTable(newDb_, bracketed(table) + QStringLiteral(" WHERE 切替フラグ<32"), QString());
    removeEarlierRankCopies(table);
    jet::Recordset source = oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table) +
                                                 QStringLiteral(" ORDER BY 切替フラグ,表示順位"));
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table));
    qint32 done = 0;
    while (!source.Eof()) {
        target.AddNew();
        target.setValue(QStringLiteral("番号"), ColumnReader::number(source.value(QStringLiteral("番号"))));
        target.setValue(QStringLiteral("切替フラグ"),
                        ColumnReader::number(source.value(QStringLiteral("切替フラグ"))));
        target.setValue(QStringLiteral("ランク名称"), vb::Text(source.value(QStringLiteral("ランク名称"))));
        target.setValue(QStringLiteral("表示順位"),
                        ColumnReader::number(source.value(QStringLiteral("表示順位"))));
        target.Update();
        source.MoveNext();
        reportRowProgress(total, ++done, RowBar::EmptyUncapped);
    }
    for (qint32 k = 1; k <= fees; ++k) {
        target.AddNew();
        target.setValue(QStringLiteral("切替フラグ"), kRenewalFeeFlag);
        target.setValue(QStringLiteral("番号"), k);
        target.setValue(QStringLiteral("表示順位"), k);
        target.setValue(QStringLiteral("ランク名称"), renewalFees_.at(k - 1));
        target.Update();
        reportRowProgress(total, ++done, RowBar::EmptyUncapped);
    }
    Logger().InfoOut(table + QStringLiteral(" - count:") + QString::number(done));
}

// The partial clear keeps 切替フラグ 32 and above, which the old table has too: the rows an earlier run
// copied from it go as well, so that a run after another (one cut off, or a second one) does not
// copy them twice. A shipped row equal to an old one in every value is replaced by its copy.
void cZelkDbConvertCore::removeEarlierRankCopies(const QString& table) {
    QSet<QString> copied;
    jet::Recordset old = oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table) +
                                              QStringLiteral(" WHERE 切替フラグ>=32"));
    for (; !old.Eof(); old.MoveNext())
        copied.insert(rankKey(ColumnReader::number(old.value(QStringLiteral("番号"))),
                              ColumnReader::number(old.value(QStringLiteral("切替フラグ"))),
                              vb::Text(old.value(QStringLiteral("ランク名称"))),
                              ColumnReader::number(old.value(QStringLiteral("表示順位")))));
    old.Close();
    if (copied.isEmpty()) return;
    jet::Recordset kept = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table) +
                                               QStringLiteral(" WHERE 切替フラグ>=32"));
    for (; !kept.Eof(); kept.MoveNext()) {
        if (copied.contains(
                rankKey(kept.value(QStringLiteral("番号")), kept.value(QStringLiteral("切替フラグ")),
                        kept.value(QStringLiteral("ランク名称")), kept.value(QStringLiteral("表示順位")))))
            kept.Delete();
    }
    kept.Close();
}

// Never raises: a list that cannot be read is the single empty entry, with a warning and a result-text
// line so that the missing renewal-fee ranks are not passed over in silence.
void cZelkDbConvertCore::RenewalFeeListMake() {
    renewalFees_ = QStringList{QString()};
    try {
        jet::Recordset fees = oldDb_.OpenRecordset(QStringLiteral(
            "SELECT DISTINCT(更新料) FROM T_取扱物件 UNION SELECT DISTINCT(更新料) FROM T_不要物件"));
        QStringList found;
        while (!fees.Eof()) {
            const QString fee = vb::Trim(vb::Text(fees.Fields(0).Value()));
            if (!fee.isEmpty()) {
                const QString normalized = MonthUnitNormalize(fee);
                if (!found.contains(normalized)) found << normalized;
            }
            fees.MoveNext();
        }
        if (!found.isEmpty()) renewalFees_ = found;
    } catch (const vb::VbError& error) {
        renewalFees_ = QStringList{QString()};
        Logger().WarnOut(label(QStringLiteral("RenewalFeeListMake")), error);
        ResultText().AppendLine(QStringLiteral("更新料の一覧を作成できませんでした (") + error.description() +
                                QStringLiteral(")。更新料ランクは空の1件だけになります。"));
    }
}

QString cZelkDbConvertCore::MonthUnitNormalize(const QString& text) {
    // Narrowing turns カ into its half-width form, so that form is replaced as well.
    static const std::array<const char*, 6> kMonthUnits{"ケ月", "ｹ月", "カ月", "ｶ月", "か月", "ヵ月"};
    QString result = vb::StrConvNarrow(text);
    for (const char* unit : kMonthUnits) result.replace(QString::fromUtf8(unit), QStringLiteral("ヶ月"));
    return result;
}
