#pragma once

#include <functional>

class QPushButton;
class QWidget;

// Keys on the windows' push buttons. Every button has autoDefault off, so that Return in a line edit
// never clicks a default button as well; Enter on a button that has the focus still clicks it.
namespace ButtonKeys {

// Enter or Return on any push button of the window, while the button has the focus, clicks it once
// (a held key does not repeat the click).
void enterClicksFocusedButton(QWidget* window);

// Runs a button's handler with the button disabled, so that a click pumped while it runs cannot start
// it again, and enables it at the end whatever happened. Disabling the focused button sends the focus
// on to the next control (the cancel button after Next): unless the handler put the focus somewhere
// of its own, it comes back to the button, so that the next Enter does not land on that control.
void runDisabled(QPushButton* button, const std::function<void()>& handler);

}  // namespace ButtonKeys
