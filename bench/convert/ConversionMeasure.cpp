/*
 * Turns a measure into lines of tab-separated fields and back, and sums up its timings by stage.
 * Each line starts with a tag that tells the reader which members its fields fill, so lines of
 * different kinds can stand in any order, while the order within a repeated tag is kept. Writer
 * and reader share the table of timing lists and the cost layout; a field added on one side has to
 * be added on the other. Free texts are escaped, which keeps tabs and line ends as separators
 * only.
 */
#include "bench/convert/ConversionMeasure.h"

namespace {

// The backslash has to go first: done last, it would also double the backslashes that the tab and
// line-end steps had just put in.
QString escaped(QString text) {
    return text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\n', QStringLiteral("\\n"));
}

// Goes character by character, because a backslash claims the one after it: an escaped backslash
// followed by t comes back as those two characters, not as a tab. A lone backslash at the end
// stays.
QString unescaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Ties a line tag to the member list it fills, so that toText and fromText walk the same pairs.
struct TimingList {
    const char* tag;
    QList<ConversionMeasure::Timing> ConversionMeasure::*list;
};

const TimingList kLists[] = {{"step", &ConversionMeasure::steps},
                             {"operation", &ConversionMeasure::operations},
                             {"stage", &ConversionMeasure::stages},
                             {"procedure", &ConversionMeasure::procedures}};

// The number of fields costText writes and costFrom reads; the length checks in fromText build on
// it.
constexpr int kCostFields = 5;

QString costText(const WorkCost& cost) {
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(cost.processor.userNanoseconds)
        .arg(cost.processor.systemNanoseconds)
        .arg(cost.syncs.databaseSyncs)
        .arg(cost.syncs.fileSyncs)
        .arg(cost.syncs.commits);
}

// Reads five fields from index first on, in costText's order. The caller must have checked that
// they exist.
WorkCost costFrom(const QStringList& fields, int first) {
    const auto at = [&](int i) { return fields[first + i].toLongLong(); };
    return {{at(0), at(1)}, {at(2), at(3), at(4)}};
}

}  // namespace

// The first step of that name counts; an absent one gives 0, the same as a step that took no time.
qint64 ConversionMeasure::step(const QString& name) const {
    for (const Timing& timing : steps)
        if (timing.name == name) return timing.nanoseconds;
    return 0;
}

// Selects by the stage field, not by the name, and a stage listed several times adds up.
qint64 ConversionMeasure::stageNanoseconds(const QStringList& names) const {
    qint64 sum = 0;
    for (const Timing& timing : stages)
        if (names.contains(timing.stage)) sum += timing.nanoseconds;
    return sum;
}

WorkCost ConversionMeasure::stageCost(const QStringList& names) const {
    WorkCost sum;
    for (const Timing& timing : stages)
        if (names.contains(timing.stage)) sum = sum + timing.cost;
    return sum;
}

// A timing line has ten fields: tag, stage, name, wall time, five costs and thread time. Stage and
// name are filled in by a single arg call, so a "%1" inside a name is not taken for a place to
// fill.
QString ConversionMeasure::toText() const {
    QString out;
    for (const TimingList& list : kLists)
        for (const Timing& t : this->*list.list)
            out += QStringLiteral("%1\t%2\t%3\t%4\t")
                       .arg(QLatin1String(list.tag), escaped(t.stage), escaped(t.name),
                            QString::number(t.nanoseconds)) +
                   costText(t.cost) + u'\t' + QString::number(t.threadNanoseconds) + u'\n';
    out += QStringLiteral("rss\t%1\nheap\t%2\t%3\t%4\ncache\t%5\t%6\n")
               .arg(peakRssKilobytes)
               .arg(heapBeforeScanBytes)
               .arg(heapAfterScanBytes)
               .arg(heapPeakBytes)
               .arg(cachePeakBytes)
               .arg(cacheSpilledPages);
    out += QStringLiteral("cpu\t%1\t%2\nconversion\t")
               .arg(processor.userNanoseconds)
               .arg(processor.systemNanoseconds) +
           costText(conversionCost) + QStringLiteral("\nwaits\t%1\n").arg(waitsSkipped);
    out += QStringLiteral("state\t") + escaped(resultState) + u'\n';
    for (const QString& key : passedOver) out += QStringLiteral("passed\t") + escaped(key) + u'\n';
    out += QStringLiteral("result\t") + escaped(resultText) + u'\n';
    return out;
}

// Lines with an unknown tag are passed over, and members whose line is absent keep their defaults.
ConversionMeasure ConversionMeasure::fromText(const QString& text) {
    ConversionMeasure measure;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        const QString& tag = fields[0];
        // 5 + 5 = 10 fields: the cost begins at index 4 and the thread time follows at 4 + 5 = 9.
        // A timing line of another length adds nothing.
        for (const TimingList& list : kLists)
            if (tag == QLatin1String(list.tag) && fields.size() == 5 + kCostFields)
                (measure.*list.list)
                    .append({unescaped(fields[1]), unescaped(fields[2]), fields[3].toLongLong(),
                             costFrom(fields, 4), fields[4 + kCostFields].toLongLong()});
        // The tags below read fields[1], which a line without a tab does not have.
        if (fields.size() < 2) continue;
        if (tag == u"rss") measure.peakRssKilobytes = fields[1].toLongLong();
        if (tag == u"heap" && fields.size() == 4) {
            measure.heapBeforeScanBytes = fields[1].toLongLong();
            measure.heapAfterScanBytes = fields[2].toLongLong();
            measure.heapPeakBytes = fields[3].toLongLong();
        }
        if (tag == u"cache" && fields.size() == 3) {
            measure.cachePeakBytes = fields[1].toLongLong();
            measure.cacheSpilledPages = fields[2].toLongLong();
        }
        if (tag == u"cpu" && fields.size() == 3)
            measure.processor = {fields[1].toLongLong(), fields[2].toLongLong()};
        if (tag == u"conversion" && fields.size() == 1 + kCostFields)
            measure.conversionCost = costFrom(fields, 1);
        if (tag == u"waits") measure.waitsSkipped = fields[1].toInt();
        if (tag == u"state") measure.resultState = unescaped(fields[1]);
        if (tag == u"passed") measure.passedOver.append(unescaped(fields[1]));
        if (tag == u"result") measure.resultText = unescaped(fields[1]);
    }
    return measure;
}
