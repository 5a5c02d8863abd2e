#include "platform/fs/SoleWriter.h"

namespace fs {

namespace {

struct State {
    int depth = 0;
    quint64 last = 0;  // the number of the latest outermost scope
};

State& state() {
    static State s;
    return s;
}

}  // namespace

SoleWriter::SoleWriter() {
    State& s = state();
    if (s.depth++ == 0) ++s.last;
}

SoleWriter::~SoleWriter() {
    --state().depth;
}

quint64 SoleWriter::scope() {
    const State& s = state();
    return s.depth > 0 ? s.last : 0;
}

}  // namespace fs
