#include "platform/fs/SoleWriter.h"

#include "platform/fs/HeldFolders.h"
#include "platform/fs/PathMap.h"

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
    // Once the scope ends, others may change the folders: their descriptors go with it.
    if (--state().depth != 0) return;
    HeldFolders::instance().drop();
    PathMap::instance().scopeEnded();
}

quint64 SoleWriter::scope() {
    const State& s = state();
    return s.depth > 0 ? s.last : 0;
}

}  // namespace fs
