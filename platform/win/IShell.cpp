/*
 * Hands out the replacement shell if one is set, else the one system shell shared by all callers.
 */
#include "platform/win/IShell.h"

#include "platform/win/SystemShell.h"

namespace win {

namespace {

IShell* replacement = nullptr;

}  // namespace

IShell& IShell::current() {
    static SystemShell system;
    return replacement ? *replacement : system;
}

void IShell::setCurrent(IShell* shell) {
    replacement = shell;
}

}  // namespace win
