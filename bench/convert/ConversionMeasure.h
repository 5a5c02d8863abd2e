#pragma once

#include "bench/convert/WorkCost.h"

#include <QList>
#include <QString>
#include <QStringList>

// What one headless conversion measured of itself, handed from the child process that ran it to
// the benchmark as lines of text.
struct ConversionMeasure {
    struct Timing {
        QString stage;  // empty for the wizard's steps and the profile's operations
        QString name;
        qint64 nanoseconds = 0;
        WorkCost cost;  // stages only: of the whole process from the previous stage's end
        // Procedures only: the processor time of the converting thread in it. The rest of its wall
        // time the thread waited (for the row lane, the copy workers, the disk).
        qint64 threadNanoseconds = 0;
    };

    QList<Timing> steps;       // the wizard's: scan, login, run
    QList<Timing> operations;  // OpenDb, Check, Backup, Convert, CloseDb, Compact
    QList<Timing> stages;
    QList<Timing> procedures;
    qint64 peakRssKilobytes = 0;
    // Heap in use before the scan, after it, and the highest reading at the end of any stage or
    // procedure of the run (the scanned and processed-file lists are alive then).
    qint64 heapBeforeScanBytes = 0;
    qint64 heapAfterScanBytes = 0;
    qint64 heapPeakBytes = 0;
    // SQLite's page caches: their highest reading where the heap is read, and the dirty pages they
    // wrote out in the middle of a batch over the whole run.
    qint64 cachePeakBytes = 0;
    qint64 cacheSpilledPages = 0;
    // Processor time of the whole child process (user and system); what the wall time has beyond
    // it is waiting, mostly for the disk.
    ProcessorTime processor;
    // Processor time, syncs and commits of the scan and the run.
    WorkCost conversionCost;
    int waitsSkipped = 0;  // the wizard's pauses between operations, not waited for
    QString resultState;
    QStringList passedOver;
    QString resultText;

    qint64 step(const QString& name) const;
    // The summed wall time and cost of the named stages.
    qint64 stageNanoseconds(const QStringList& names) const;
    WorkCost stageCost(const QStringList& names) const;
    // The scan and the run: the conversion as the user waits for it, without the login page.
    qint64 conversionNanoseconds() const {
        return step(QStringLiteral("scan")) + step(QStringLiteral("run"));
    }

    QString toText() const;
    static ConversionMeasure fromText(const QString& text);
};
