#include "app/Panels.h"

#include "app/Twips.h"

#include <QLabel>
#include <QProgressBar>

namespace Panels {

QLabel* textPanel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(Twips::rect(left, top, width, height));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QProgressBar* fillPanel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(Twips::rect(left, top, width, height));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    // A flat flood in a sunken frame, framed as the text panels are. The default style draws a rounded,
    // shaded bar, and a run repaints its bars at every step: over a million instructions a repaint,
    // against under a hundred thousand for this one.
    bar->setStyleSheet(
        QStringLiteral("QProgressBar { border-width: 1px; border-style: solid; "
                       "border-color: palette(dark) palette(light) palette(light) palette(dark); background: "
                       "palette(base); }"
                       "QProgressBar::chunk { background: palette(highlight); }"));
    return bar;
}

}  // namespace Panels
