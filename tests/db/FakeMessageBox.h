#pragma once

#include "services/IMessageBox.h"
#include "services/MessageBoxService.h"

#include <QStringList>
#include <memory>
#include <vector>

// Records the boxes instead of showing them; installed for the life of the object.
class FakeMessageBox : public IMessageBox {
public:
    struct Shown {
        QString prompt;
        int buttons;
        QString title;
    };

    static std::shared_ptr<FakeMessageBox> install() {
        auto box = std::make_shared<FakeMessageBox>();
        SetMessageBoxService(box);
        return box;
    }
    ~FakeMessageBox() override = default;

    int Show(const QString& prompt, int buttons, const QString& title) override {
        shown.push_back({prompt, buttons, title});
        return vbOK;
    }

    std::vector<Shown> shown;
};
