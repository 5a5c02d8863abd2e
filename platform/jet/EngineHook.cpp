#include "platform/jet/EngineHook.h"

namespace jet {

namespace {
EngineHook hook = nullptr;
}

void setEngineHook(EngineHook h) {
    hook = h;
}

EngineHook engineHook() {
    return hook;
}

}  // namespace jet
