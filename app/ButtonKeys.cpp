#include "app/ButtonKeys.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Sees only the keys sent to the buttons themselves, which is where the focus sends them: a Return
// that a line edit passed on to its window (after running its own action, which may have moved the
// focus to a button) never reaches a button.
class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button) return false;
        if (!key->isAutoRepeat()) button->click();
        return true;
    }
};

}  // namespace

namespace ButtonKeys {

void enterClicksFocusedButton(QWidget* window) {
    auto* filter = new EnterClicks(window);
    for (QPushButton* button : window->findChildren<QPushButton*>()) button->installEventFilter(filter);
}

void runDisabled(QPushButton* button, const std::function<void()>& handler) {
    QWidget* window = button->window();
    const bool focused = window->focusWidget() == button;
    button->setEnabled(false);
    const QPointer<QWidget> pushedTo = window->focusWidget();
    const auto restore = qScopeGuard([&] {
        button->setEnabled(true);
        QWidget* now = window->focusWidget();
        if (focused && button->isVisible() && (now == nullptr || now == pushedTo)) button->setFocus();
    });
    handler();
}

}  // namespace ButtonKeys
