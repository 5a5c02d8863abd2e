#pragma once

class QWidget;

// Keys on the windows' push buttons. Every button has autoDefault off, so that Return in a line edit
// never clicks a default button as well; Enter on a button that has the focus still clicks it.
namespace ButtonKeys {

// Enter or Return on any push button of the window, while the button has the focus, clicks it once
// (a held key does not repeat the click).
void enterClicksFocusedButton(QWidget* window);

}  // namespace ButtonKeys
