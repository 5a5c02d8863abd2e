/*
 * Ties a window to its owner's native window, centres it and then shows it, so that it appears in
 * its final place.
 */
#include "app/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowPlacement {

void showOver(QWidget* window, QWidget* owner) {
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    window->winId();  // creates the native window so that it can take a transient parent
    if (ownerWindow && ownerWindow->windowHandle())
        window->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    const QRect area = ownerWindow ? ownerWindow->frameGeometry()
                                   : (window->screen() ? window->screen()->availableGeometry() : QRect());
    QRect frame = window->frameGeometry();
    // An owner 800 pixels wide at x 100 puts a window 300 wide at x 350.
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
    window->show();
    window->raise();
}

}  // namespace WindowPlacement
