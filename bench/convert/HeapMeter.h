#pragma once

#include <QtGlobal>

// The bytes the process holds from the allocator (every arena, mapped blocks included), read when
// asked: the highest reading between the conversion's steps stands for its peak heap.
class HeapMeter {
public:
    static qint64 inUse();

    // Takes a reading and keeps it when it is the highest so far.
    void sample();
    qint64 peak() const { return peak_; }

private:
    qint64 peak_ = 0;
};
