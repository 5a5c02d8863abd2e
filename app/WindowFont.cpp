/*
 * Sets one font, with its fallbacks, on a window and on each child widget present at the time of
 * the call.
 */
#include "app/WindowFont.h"

#include <QFont>
#include <QWidget>

namespace WindowFont {

void apply(QWidget* window) {
    QFont font(QStringLiteral("メイリオ"), 9);
    font.setFamilies(
        {QStringLiteral("メイリオ"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    window->setFont(font);
    for (QWidget* control : window->findChildren<QWidget*>()) control->setFont(font);
}

}  // namespace WindowFont
