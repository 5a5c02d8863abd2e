#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <utility>

// Times the driver's stages and procedures for whoever asks (the conversion benchmark). Without an
// observer nothing is measured and the work runs as it is.
class ProcedureTimer {
public:
    // The procedure is empty for a whole stage.
    using Observer = std::function<void(const QString& stage, const QString& procedure, qint64 nanoseconds)>;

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
    };

    static Observer& observer();
};
