/*
 * Sorts vectors in place by a shell sort with the gaps ..., 13, 4, 1. Both public methods feed the
 * same template and differ only in how a key is read from an element and which key goes first.
 * Whole elements move, so the two rows of a column stay together.
 */
#include "services/cSorts.h"

#include "platform/vb/VbError.h"

namespace {

// The first of 1, 4, 13, 40, ... that exceeds n - 1.
qsizetype firstGapBeyond(qsizetype n) {
    // For n = 10 this yields 13, and the sort then runs gaps 4 and 1; for n of 0 or 1 it yields 1,
    // which leaves no pass at all.
    qsizetype h = 0;
    do {
        h = 3 * h + 1;
    } while (h <= n - 1);
    return h;
}

template <class T, class KeyOf, class Before>
void shellSort(std::vector<T>& values, KeyOf keyOf, Before before) {
    const qsizetype n = qsizetype(values.size());
    qsizetype h = firstGapBeyond(n);
    // h is always 3k + 1, so h / 3 rounded to the nearest is k; the pass with gap 0 would change nothing.
    while ((h /= 3) > 0) {
        for (qsizetype i = h; i < n; ++i) {
            T aside = values[i];
            qsizetype j = i;
            // The comparison is strict, so an element stops behind an equal key.
            while (j >= h && before(keyOf(aside), keyOf(values[j - h]))) {
                values[j] = values[j - h];
                j -= h;
            }
            values[j] = aside;
        }
    }
}

}  // namespace

void cSorts::ShellSortNumbers2Dimension(std::vector<Column>& vArray, int nSort, int nOrder) const {
    // Checked first because indexing a std::array does not test its range.
    if (nSort != 0 && nSort != 1) vb::raise(9, "cSorts");
    const auto keyOf = [nSort](const Column& c) { return c[nSort]; };
    if (nOrder == 0)
        shellSort(vArray, keyOf, [](qint32 aside, qint32 other) { return other > aside; });
    else
        shellSort(vArray, keyOf, [](qint32 aside, qint32 other) { return other < aside; });
}

void cSorts::ShellSortNumbers(std::vector<qint32>& vArray) const {
    shellSort(
        vArray, [](qint32 v) { return v; }, [](qint32 aside, qint32 other) { return other > aside; });
}
