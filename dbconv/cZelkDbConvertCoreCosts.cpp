#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"

namespace {

const QString kCounts = QStringLiteral("(諸費用名<>'' OR 諸費用額<>-1)");

}  // namespace

// Shows no caption of its own: the bar keeps the caption of the table before.
ProcedureResult cZelkDbConvertCore::Do諸費用() {
    const QString procedure = QStringLiteral("Do諸費用");
    checkEdition();
    Logger().InfoOut(label(procedure));
    bool result = false;
    try {
        convertCosts();
        result = true;
    } catch (const vb::VbError& error) {
        ReportError(label(procedure), error);
    } catch (const RowsAborted&) {
        noteAborted(procedure);
    }
    endSecondary();
    return result ? ProcedureResult::True : ProcedureResult::False;
}

void cZelkDbConvertCore::convertCosts() {
    const qint32 total = utilities_->GetRecordCount(oldDb_, QStringLiteral("諸費用マスタ WHERE ") + kCounts);
    qint32 done = 0;
    convertCostsOf(QStringLiteral("T_取扱物件諸費用"), QStringLiteral("T_取扱物件"), total, done);
    convertCostsOf(QStringLiteral("T_不要物件諸費用"), QStringLiteral("T_不要物件"), total, done);
}

// The count goes on over both tables, so the second count record gives both together.
void cZelkDbConvertCore::convertCostsOf(const QString& target, const QString& properties, qint32 total,
                                        qint32& done) {
    utilities_->ClearTable(newDb_, target, QString());
    jet::Recordset owners = oldDb_.OpenRecordset(QStringLiteral("SELECT 物件番号 FROM ") + properties +
                                                 QStringLiteral(" ORDER BY 物件番号"));
    jet::Recordset costs = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + target);
    for (; !owners.Eof(); owners.MoveNext()) {
        // No cost row can belong to a property without a number.
        const QVariant owner = owners.value(QStringLiteral("物件番号"));
        if (vb::IsNull(owner)) continue;
        const qint32 number = vb::CLng(owner);
        jet::Recordset source = oldDb_.OpenRecordset(
            QStringLiteral("SELECT * FROM 諸費用マスタ WHERE 物件番号=") + QString::number(number) +
            QStringLiteral(" AND ") + kCounts + QStringLiteral(" ORDER BY 表示順"));
        while (!source.Eof()) {
            costs.AddNew();
            costs.setValue(QStringLiteral("物件番号"), source.value(QStringLiteral("物件番号")));
            costs.setValue(QStringLiteral("表示順"),
                           ColumnReader::number(source.value(QStringLiteral("表示順"))));
            costs.setValue(QStringLiteral("諸費用名"),
                           ColumnReader::trimmed(source.value(QStringLiteral("諸費用名"))));
            costs.setValue(QStringLiteral("諸費用額"), source.value(QStringLiteral("諸費用額")));
            costs.setValue(QStringLiteral("単位"), QStringLiteral("円"));
            costs.Update();
            source.MoveNext();
            reportRowProgress(total, ++done, RowBar::EmptyUncapped);
        }
    }
    Logger().InfoOut(QStringLiteral("諸費用マスタ - count:") + QString::number(done));
}
