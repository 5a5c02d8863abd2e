#include "app/FloodPanel.h"

void FloodPanel::setFloodPercent(double percent) {
    // The bar ignores a value outside its range; displayPercent keeps it within.
    if (bar_) bar_->setValue(displayPercent(percent));
}
