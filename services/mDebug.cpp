/*
 * Answers false unconditionally, so code that depends on it stays off.
 */
#include "services/mDebug.h"

bool IsDebugMode() {
    return false;
}
