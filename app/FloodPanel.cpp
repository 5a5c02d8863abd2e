#include "app/FloodPanel.h"

void FloodPanel::setFloodPercent(double percent) {
    if (!bar_) return;
    // The bar ignores a value outside its range; displayPercent keeps it within.
    const int value = displayPercent(percent);
    if (paint_ == Paint::AtOnce || value == bar_->value()) {
        bar_->setValue(value);
        return;
    }
    // setValue paints the whole window's pending changes before it returns; with updates off it only
    // stores the value, and turning them on again marks the bar for the next pass.
    bar_->setUpdatesEnabled(false);
    bar_->setValue(value);
    bar_->setUpdatesEnabled(true);
}
