#pragma once

#include <cmath>

// A panel of the progress window that shows a fill percentage as a bar.
class IFloodPanel {
public:
    virtual ~IFloodPanel() = default;
    // 0 to 100, not necessarily whole (1.3888... after the first of 72 steps).
    virtual void setFloodPercent(double percent) = 0;

    // The whole percentage a bar shows for a fill: halves to the even neighbour, kept within 0..100.
    static int displayPercent(double percent) {
        const double shown = std::nearbyint(percent);
        return shown < 0 ? 0 : shown > 100 ? 100 : int(shown);
    }
};
