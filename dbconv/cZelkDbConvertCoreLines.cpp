/*
 * Copies 沿線マスタ from the old main database to the new one, then corrects the オートNo counter of the
 * copied rows. The copy has to come first, because the repair edits rows it has put in place.
 * Lines, old counters and highest station numbers are read from the old database; the repair
 * writes only the counter. Null is read as -1, so a negative number means no value.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "services/cLogger2.h"

#include <limits>

namespace {

constexpr long kOverflow = 6;

qint32 numberOrMinusOne(const QVariant& value) {
    return vb::CLng(cDbUtilities::NullToDefault(value, -1));
}

}  // namespace

ProcedureResult cZelkDbConvertCore::Do沿線() {
    const QString procedure = QStringLiteral("Do沿線");
    return runTable(procedure, tableCaption(QStringLiteral("沿線")), [&](bool& result) {
        result = utilities_->CopyTableRecords(
            oldDb_, QStringLiteral("SELECT * FROM 沿線マスタ ORDER BY 沿線番号"), newDb_,
            QStringLiteral("SELECT * FROM 沿線マスタ"), QStringLiteral("沿線マスタ"), QString(), true);
        // result already holds what the copy reported, and the repair leaves it unchanged.
        repairLineCounters();
    });
}

// The copy itself succeeded, so a failing repair is recorded and the lines already repaired stay.
void cZelkDbConvertCore::repairLineCounters() {
    jet::Recordset lines = oldDb_.OpenRecordset(QStringLiteral("SELECT 沿線番号,オートNo FROM 沿線マスタ"));
    while (!lines.Eof()) {
        const qint32 line = numberOrMinusOne(lines.value(QStringLiteral("沿線番号")));
        const qint32 oldCounter = numberOrMinusOne(lines.value(QStringLiteral("オートNo")));
        Logger().DebugOut(QStringLiteral("沿線番号: ") + QString::number(line) +
                          QStringLiteral(" 旧オートNo: ") + QString::number(oldCounter));
        repairLineCounter(line, oldCounter);
        lines.MoveNext();
    }
}

void cZelkDbConvertCore::repairLineCounter(qint32 line, qint32 oldCounter) {
    const QString number = QString::number(line);
    jet::Recordset target = newDb_.OpenRecordset(
        QStringLiteral("SELECT 沿線番号,オートNo FROM 沿線マスタ WHERE 沿線番号=") + number);
    if (target.Eof()) return;
    jet::Recordset stations = oldDb_.OpenRecordset(
        QStringLiteral("SELECT MAX(駅番号) AS MAXVALUE FROM 駅名マスタ WHERE 沿線番号=") + number);
    // MAX without grouping gives one row even when no station matches; its value is then Null and
    // becomes -1.
    const qint32 maxStation = numberOrMinusOne(stations.value(QStringLiteral("MAXVALUE")));
    const QString prefix = QStringLiteral("沿線番号: ") + number + QStringLiteral(" 新オートNo: ");
    // The counter must lie above the highest station: with station 12 a counter of 9 becomes 13,
    // while 13 or more stays. Both sides are widened to 64 bits so that the + 1 cannot overflow in
    // the comparison.
    if (maxStation >= 0 && static_cast<qint64>(oldCounter) < static_cast<qint64>(maxStation) + 1) {
        if (maxStation == std::numeric_limits<qint32>::max())
            vb::raise(kOverflow, QStringLiteral("cZelkDbConvertCore"));
        target.Edit();
        target.setValue(QStringLiteral("オートNo"), maxStation + 1);
        target.Update();
        Logger().DebugOut(prefix + QString::number(maxStation + 1) + QStringLiteral("(error fix)"));
    } else if (maxStation < 0 && oldCounter < 0) {
        // Without stations only a missing counter is changed; one of 0 or more stays.
        target.Edit();
        target.setValue(QStringLiteral("オートNo"), 0);
        target.Update();
        Logger().DebugOut(prefix + QStringLiteral("0(null fix)"));
    }
}
