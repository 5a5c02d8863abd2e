/*
 * Alerts the user until the window becomes active; null is ignored.
 */
#include "platform/win/FlashWindow.h"

#include <QApplication>

namespace win {

void FlashWindow(QWidget* window) {
    if (window) QApplication::alert(window, 0);
}

}  // namespace win
