#pragma once

#include <functional>

// Small utilities of the windows.
namespace mUtilities {

// Returns once at least `seconds` have passed by the time of day (across midnight too), pumping pending
// window messages meanwhile. The pump is the runtime's event pass unless a test gives its own.
void Wait(float seconds);
void Wait(float seconds, const std::function<void()>& pump);

}  // namespace mUtilities
