#pragma once

class QWidget;

// Draws the user's attention to the window (its taskbar entry flashes) until it is activated.
void FlashWindow(QWidget* window);
