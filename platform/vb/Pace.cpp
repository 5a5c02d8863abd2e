#include "platform/vb/Pace.h"

#include "platform/vb/Clock.h"

namespace vb {

bool Pace::due() const {
    // Unsigned difference: correct across the wrap of the tick count.
    return interval_ == 0 || !last_ || clock().tickCount() - *last_ >= interval_;
}

void Pace::passed() {
    last_ = clock().tickCount();
}

}  // namespace vb
