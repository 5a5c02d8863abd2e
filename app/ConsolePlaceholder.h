#pragma once

#include <QWidget>

// Stands where the developer test console will open ("-test9471") until the console is built.
class ConsolePlaceholder : public QWidget {
    Q_OBJECT
public:
    ConsolePlaceholder();
};
