#pragma once

class QWidget;

// Placing the parentless tool windows (progress, scan) over the window that owns them.
namespace WindowPlacement {

// Makes the window transient to the owner's window (stays above it) and centres it over that window.
void showOver(QWidget* window, QWidget* owner);

}  // namespace WindowPlacement
