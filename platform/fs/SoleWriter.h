#pragma once

#include <QtGlobal>

namespace fs {

// While one is alive, this process takes itself to be the only one changing the folders it looks
// in: a folder listing read or checked since the outermost one began stays trusted, with this
// layer's own changes applied to it, without looking at the folder again; a name such a listing
// lacks is missing without a look either. Hold one for a procedure that copies many files into
// folders nothing else writes to. Listings from before it, and those it changed, are checked against
// their folders again at their next use once it ends, so a change made from outside between two
// procedures is seen.
class SoleWriter {
public:
    SoleWriter();
    ~SoleWriter();
    SoleWriter(const SoleWriter&) = delete;
    SoleWriter& operator=(const SoleWriter&) = delete;

    // The outermost one alive, numbered from 1 in order of beginning; 0 while none is.
    static quint64 scope();
};

}  // namespace fs
