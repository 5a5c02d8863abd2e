#pragma once

#include "services/IMessageBox.h"

#include <QStringList>

// Records every box and answers with a preset button.
class FakeMessageBox : public IMessageBox {
public:
    int Show(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString()) override {
        prompts.append(prompt);
        styles.append(buttons);
        titles.append(title);
        return answer;
    }

    int answer = vbOK;
    QStringList prompts;
    QList<int> styles;
    QStringList titles;
};
