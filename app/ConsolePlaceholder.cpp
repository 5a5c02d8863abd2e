/*
 * Builds a small window with one label saying that the test console is not implemented; the font
 * goes on last, when the label exists.
 */
#include "app/ConsolePlaceholder.h"

#include "app/WindowFont.h"

#include <QLabel>
#include <QVBoxLayout>

ConsolePlaceholder::ConsolePlaceholder() {
    setObjectName(QStringLiteral("fConvertTest"));
    setWindowTitle(QStringLiteral("コンバートテスト"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("開発者用テストコンソールは未実装です。"), this);
    text->setObjectName(QStringLiteral("labPlaceholder"));
    layout->addWidget(text);
    resize(360, 120);
    WindowFont::apply(this);
}
