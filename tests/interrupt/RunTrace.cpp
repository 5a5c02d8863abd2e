/*
 * Turns a child's trace and the run's log into a list of events that know their stage and
 * procedure. The log is read first, into two maps from byte offset to label; each trace line's log
 * offset is then looked up in them. An unreadable file or a trace line with fewer than four fields
 * throws.
 */
#include "tests/interrupt/RunTrace.h"

#include "platform/text/Cp932.h"

#include <QFile>
#include <QMap>

#include <stdexcept>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// The stage and procedure labels of the log by the offset at which their line ends.
struct Labels {
    QMap<qint64, QString> stages;
    QMap<qint64, QString> procedures;

    static QString before(const QMap<qint64, QString>& labels, qint64 offset) {
        // The last label whose line ended at or before the offset: with one keyed at 40, offset 40
        // finds it and 39 gives an empty string.
        auto it = labels.upperBound(offset);
        return it == labels.cbegin() ? QString() : std::prev(it).value();
    }
};

Labels labelsOf(const QByteArray& log) {
    static const QStringList kStages = {"MasterToConvert", "SystemToConvert", "MailToConvert",
                                        "LogToConvert",    "CloseDB",         "Compact"};
    Labels labels;
    qint64 start = 0;
    while (start < log.size()) {
        qint64 end = log.indexOf('\n', start);
        if (end < 0) end = log.size();
        // Lines are cut on raw bytes, since the keys must be byte offsets, but decoded before
        // brackets are sought, as a CP932 trail byte can equal '['.
        const QString line = text::decodeCp932(log.mid(start, end - start)).trimmed();
        const qsizetype open = line.indexOf(QLatin1Char('['));
        if (open >= 0 && line.endsWith(QLatin1Char(']'))) {
            const QString label = line.mid(open + 1, line.size() - open - 2);
            labels.procedures.insert(end + 1, label);
            const QString step = label.section(QLatin1Char('.'), -1);
            if (kStages.contains(step)) labels.stages.insert(end + 1, step);
        }
        start = end + 1;
    }
    return labels;
}

}  // namespace

RunTrace RunTrace::read(const QString& traceFile, const QString& logFile, const QByteArray& offsetless) {
    const Labels labels = labelsOf(readAll(logFile));
    RunTrace trace;
    QString stage;
    QString procedure;
    for (const QByteArray& raw : readAll(traceFile).split('\n')) {
        if (raw.isEmpty()) continue;
        const QList<QByteArray> parts = raw.split(' ');
        if (parts.size() < 4) throw std::runtime_error("bad trace line " + raw.toStdString());
        Event event;
        event.kind = parts[0].at(0);
        event.number = parts[1].toLongLong();
        // Taken from the raw line, so spaces in a path survive: in "F 12 3456 /a b" the target
        // starts at 1+2+4+3 = 10.
        event.target = QString::fromUtf8(raw.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3));
        if (!offsetless.contains(event.kind)) {
            const qint64 offset = parts[2].toLongLong();
            stage = Labels::before(labels.stages, offset);
            procedure = Labels::before(labels.procedures, offset);
        } else {
            // With no offset to look up, the event keeps the stage and procedure of the line
            // before it.
            event.number = parts[2].toLongLong();
        }
        event.stage = stage;
        event.procedure = procedure;
        trace.events_.append(event);
    }
    return trace;
}

qint64 RunTrace::count(char kind) const {
    return std::count_if(events_.cbegin(), events_.cend(), [kind](const Event& e) { return e.kind == kind; });
}
