#include "bench/convert/HeapMeter.h"

#include <malloc.h>

#include <algorithm>

qint64 HeapMeter::inUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

void HeapMeter::sample() {
    peak_ = std::max(peak_, inUse());
}
