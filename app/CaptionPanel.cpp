/*
 * Passes captions and colours on to a label while it exists, turning 32-bit colour numbers into Qt
 * colours.
 */
#include "app/CaptionPanel.h"

#include "platform/fs/DisplayPath.h"

#include <QApplication>
#include <QPalette>

namespace {
constexpr quint32 kSystemColorBit = 0x80000000u;
}

void CaptionPanel::setCaption(const QString& caption) {
    if (label_) label_->setText(fs::displayText(caption));
}

void CaptionPanel::setForeColor(quint32 color) {
    if (!label_) return;
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, colorOf(color, label_));
    label_->setPalette(palette);
}

QColor CaptionPanel::colorOf(quint32 color, const QWidget* widget) {
    // Every system colour reference gives the widget's default text colour; the low bits are not
    // looked at.
    if (color & kSystemColorBit) return QApplication::palette(widget).color(QPalette::WindowText);
    // 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
