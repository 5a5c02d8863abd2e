#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <utility>

// Times the driver's stages and procedures for whoever asks (the conversion benchmark). Without an
// observer nothing is measured and the work runs as it is.
class ProcedureTimer {
public:
    // What a stage or procedure took: its wall time, and the processor time (user and system) of the
    // thread that ran it. What the wall time has beyond the latter the thread waited: for rows on the
    // row lane, copies on the copy workers, the disk.
    struct Spent {
        qint64 nanoseconds = 0;
        qint64 threadNanoseconds = 0;
    };
    // The procedure is empty for a whole stage.
    using Observer = std::function<void(const QString& stage, const QString& procedure, const Spent& spent)>;

    // Installs the observer; an empty one stops the measuring.
    static void setObserver(Observer observer);
    // The observer installed now; empty when nothing is measured.
    static Observer currentObserver();

    // Runs the work and reports its time, also when it throws.
    template <class Work>
    static decltype(auto) measure(const QString& stage, const QString& procedure, Work&& work) {
        if (!observer()) return std::forward<Work>(work)();
        const Report report{stage, procedure};
        return std::forward<Work>(work)();
    }

private:
    struct Report {
        Report(const QString& stage, const QString& procedure);
        ~Report();
        Report(const Report&) = delete;
        Report& operator=(const Report&) = delete;
        const QString& stage;
        const QString& procedure;
        QElapsedTimer timer;
        qint64 threadStart = 0;
    };

    static Observer& observer();
};
