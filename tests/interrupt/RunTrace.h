#pragma once

#include <QList>
#include <QString>

// What a whole run reported through the test hooks, each event with the procedure the log shows as
// running at that moment: the map from which the cut points are chosen.
class RunTrace {
public:
    struct Event {
        char kind;          // 'R' row written, 'F' file replaced, 'C' commit; a fault trace has its own kinds
        qint64 number;      // of its kind; for a commit, the rows written before it
        QString target;     // the database's file name, or the replaced file's native path
        QString stage;      // the driver's stage running, e.g. "MasterToConvert"
        QString procedure;  // the log's last "[...]" label, e.g. "cZelkDbConvertCore.Do物件(T_取扱物件)"
    };

    // Reads the child's trace file and the run's log (CP932). The lines of the kinds named in
    // `offsetless` carry a count in place of the log offset (the trace's commits do; a fault
    // trace's lines all carry the offset).
    static RunTrace read(const QString& traceFile, const QString& logFile,
                         const QByteArray& offsetless = "C");

    const QList<Event>& events() const { return events_; }
    qint64 count(char kind) const;

private:
    QList<Event> events_;
};
