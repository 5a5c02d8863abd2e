/*
 * Calls FlashWindow on null, hidden and shown widgets; merely returning is the pass.
 */
#include "widgets/FlashWindow.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace {

TEST(FlashWindow, AcceptsNoWindowAndAHiddenOne) {
    FlashWindow(nullptr);
    QWidget window;
    FlashWindow(&window);
    window.show();
    FlashWindow(&window);
}

}  // namespace
