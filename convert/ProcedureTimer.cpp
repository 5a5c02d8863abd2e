#include "convert/ProcedureTimer.h"

ProcedureTimer::Observer& ProcedureTimer::observer() {
    static Observer installed;
    return installed;
}

void ProcedureTimer::setObserver(Observer observer) {
    ProcedureTimer::observer() = std::move(observer);
}

ProcedureTimer::Observer ProcedureTimer::currentObserver() {
    return observer();
}

ProcedureTimer::Report::Report(const QString& stage, const QString& procedure)
    : stage(stage), procedure(procedure) {
    timer.start();
}

ProcedureTimer::Report::~Report() {
    if (const Observer& report = observer()) report(stage, procedure, timer.nsecsElapsed());
}
