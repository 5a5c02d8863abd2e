#pragma once

#include "services/IMessageBox.h"
#include "services/MessageBoxService.h"

#include <QApplication>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

// Records every box, with whether the progress window stood open while it was shown, tells an
// observer of it if there is one, and answers through a function of the prompt (the first button
// unless told otherwise).
class FakeMessageBox : public IMessageBox {
public:
    struct Box {
        QString prompt;
        int style;
        QString title;
        bool progressVisible;
    };

    // A fake that the process-wide message-box service hands out from now on; the test puts the
    // program's own back with SetMessageBoxService(nullptr).
    static std::shared_ptr<FakeMessageBox> install() {
        auto box = std::make_shared<FakeMessageBox>();
        SetMessageBoxService(box);
        return box;
    }

    int Show(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString()) override {
        boxes.append({prompt, buttons, title, progressWindowVisible()});
        if (onShow) onShow(boxes.last());
        if (answer) return answer(prompt);
        switch (buttons & 7) {
            case vbOKCancel:
                return vbOK;
            case vbYesNo:
            case vbYesNoCancel:
                return vbYes;
            default:
                return vbOK;
        }
    }

    static bool progressWindowVisible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("fConvertProcessEx") && w->isVisible()) return true;
        return false;
    }

    QStringList prompts() const {
        QStringList list;
        for (const Box& b : boxes) list << b.prompt;
        return list;
    }

    std::function<void(const Box&)> onShow;
    std::function<int(const QString&)> answer;
    QList<Box> boxes;
};
