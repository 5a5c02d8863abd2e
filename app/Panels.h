#pragma once

class QLabel;
class QProgressBar;
class QWidget;

// The panels of the progress and scan windows: sunken text panels and fill bars.
namespace Panels {

QLabel* textPanel(QWidget* parent, const char* name, int left, int top, int width, int height);
QProgressBar* fillPanel(QWidget* parent, const char* name, int left, int top, int width, int height);

}  // namespace Panels
