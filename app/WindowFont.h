#pragma once

class QWidget;

// The font of every window: "メイリオ" 9 points, falling back to a Japanese font this machine has.
namespace WindowFont {

void apply(QWidget* window);

}  // namespace WindowFont
