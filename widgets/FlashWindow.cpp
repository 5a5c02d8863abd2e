/*
 * Passes the window to Qt's alert; a null window is ignored.
 */
#include "widgets/FlashWindow.h"

#include <QApplication>

void FlashWindow(QWidget* window) {
    if (window) QApplication::alert(window, 0);
}
