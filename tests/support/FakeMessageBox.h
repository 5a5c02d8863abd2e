#pragma once

#include "services/IMessageBox.h"
#include "services/MessageBoxService.h"

#include <QString>
#include <memory>
#include <vector>

// Records every box instead of showing it and answers with a preset button.
class FakeMessageBox : public IMessageBox {
public:
    struct Shown {
        QString prompt;
        int buttons;
        QString title;
    };

    // A fake that the process-wide message-box service hands out from now on.
    static std::shared_ptr<FakeMessageBox> install() {
        auto box = std::make_shared<FakeMessageBox>();
        SetMessageBoxService(box);
        return box;
    }

    int Show(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString()) override {
        shown.push_back({prompt, buttons, title});
        return answer;
    }

    int answer = vbOK;
    std::vector<Shown> shown;
};
