#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "dbconv/KeyedRows.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"

namespace {

const QString kCounts = QStringLiteral("(諸費用名<>'' OR 諸費用額<>-1)");

// The columns the cost rows are read with, in this order.
enum CostColumn { kOwner, kOrder, kName, kAmount };

}  // namespace

// Shows no caption of its own: the bar keeps the caption of the table before.
ProcedureResult cZelkDbConvertCore::Do諸費用() {
    return runTable({.procedure = QStringLiteral("Do諸費用")}, [this](bool& result) {
        convertCosts();
        result = true;
    });
}

void cZelkDbConvertCore::convertCosts() {
    const qint32 total = utilities_->GetRecordCount(oldDb_, QStringLiteral("諸費用マスタ WHERE ") + kCounts);
    qint32 done = 0;
    // Each property's rows in display order, as a query of the one property gives them (the index on
    // 物件番号, 表示順 orders both alike); the old table is only read.
    KeyedRows costs(oldDb_,
                    QStringLiteral("SELECT * FROM 諸費用マスタ WHERE ") + kCounts +
                        QStringLiteral(" ORDER BY 物件番号,表示順"),
                    QStringLiteral("物件番号"),
                    {QStringLiteral("物件番号"), QStringLiteral("表示順"), QStringLiteral("諸費用名"),
                     QStringLiteral("諸費用額")});
    convertCostsOf(QStringLiteral("T_取扱物件諸費用"), QStringLiteral("T_取扱物件"), costs, total, done);
    convertCostsOf(QStringLiteral("T_不要物件諸費用"), QStringLiteral("T_不要物件"), costs, total, done);
}

// The count goes on over both tables, so the second count record gives both together.
void cZelkDbConvertCore::convertCostsOf(const QString& target, const QString& properties, KeyedRows& costs,
                                        qint32 total, qint32& done) {
    utilities_->ClearTable(newDb_, target, QString());
    jet::Recordset owners = oldDb_.OpenRecordset(QStringLiteral("SELECT 物件番号 FROM ") + properties +
                                                 QStringLiteral(" ORDER BY 物件番号"));
    jet::Recordset written = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + target);
    for (; !owners.Eof(); owners.MoveNext()) {
        // No cost row can belong to a property without a number.
        const QVariant owner = owners.value(QStringLiteral("物件番号"));
        if (vb::IsNull(owner)) continue;
        const qint32 number = vb::CLng(owner);
        for (const KeyedRows::Row& source : costs.rowsOf(number)) {
            written.AddNew();
            written.setValue(QStringLiteral("物件番号"), source.at(kOwner));
            written.setValue(QStringLiteral("表示順"), ColumnReader::number(source.at(kOrder)));
            written.setValue(QStringLiteral("諸費用名"), ColumnReader::trimmed(source.at(kName)));
            written.setValue(QStringLiteral("諸費用額"), source.at(kAmount));
            written.setValue(QStringLiteral("単位"), QStringLiteral("円"));
            written.Update();
            reportRowProgress(total, ++done, RowBar::EmptyUncapped);
        }
    }
    Logger().InfoOut(QStringLiteral("諸費用マスタ - count:") + QString::number(done));
}
