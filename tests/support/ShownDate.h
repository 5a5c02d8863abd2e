#pragma once

#include <QDateTime>
#include <QString>

#include <string>

// A date as it is shown: its day and time to the millisecond, without a zone. A stored date reads
// back zone-free (in UTC) while a test's own date or a fake clock's now is local, so comparing the
// two QDateTimes compares instants, which differ by the zone's offset; their shown forms do not.
inline std::string shownDate(const QDateTime& date) {
    if (!date.isValid()) return "(no date)";
    return date.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz")).toStdString();
}
