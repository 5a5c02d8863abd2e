#include "platform/jet/EngineHook.h"

namespace jet {

namespace {
EngineHook hook = nullptr;
}

// WritingRow of a new row sent to the row lane is called on the lane's thread, while the caller's
// thread goes on (it may call the file layer's hooks meanwhile), and its failure is met as the row's
// own (RowLane); every other call is on the caller's thread. A hook must be safe on both.
void setEngineHook(EngineHook h) {
    hook = h;
}

EngineHook engineHook() {
    return hook;
}

}  // namespace jet
