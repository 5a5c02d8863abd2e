#pragma once

#include "platform/vb/VbError.h"

#include <functional>

// The number of the runtime error that `call` raises, 0 when it raises none.
inline long errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}
