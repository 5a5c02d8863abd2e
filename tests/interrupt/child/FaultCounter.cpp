/*
 * Parses a fault request, then counts the reported operations, overall and by kind, to decide
 * which fail; unarmed, it still counts and traces.
 */
#include "tests/interrupt/child/FaultCounter.h"

#include <QList>

bool FaultCounter::arm(const QByteArray& text) {
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 2 && !(parts.size() == 3 && parts[2].size() == 1)) return false;
    if (parts.size() == 3) kind_ = parts[2].at(0);
    bool ok = false;
    at_ = parts[1].toLongLong(&ok);
    if (!ok || at_ < 1) return false;
    if (parts[0] == "transient")
        mode_ = Mode::Transient;
    else if (parts[0] == "persistent")
        mode_ = Mode::Persistent;
    else
        return false;
    return true;
}

bool FaultCounter::reach(char kind, const QByteArray& target, long long logOffset) {
    ++count_;
    const long long ofKind = ++counts_[kind];
    if (trace_) {
        std::fprintf(trace_, "%c %lld %lld %s\n", kind, count_, logOffset, target.constData());
        std::fflush(trace_);
    }
    if (mode_ == Mode::None) return false;
    // After the first failure the kind no longer matters: persistent fails operations of every
    // kind, transient none.
    if (failed_) return mode_ == Mode::Persistent;
    // "transient:2:C" fails the second C, even if it is the ninth operation overall.
    failed_ = kind_ == 0 ? count_ == at_ : kind == kind_ && ofKind == at_;
    return failed_;
}
