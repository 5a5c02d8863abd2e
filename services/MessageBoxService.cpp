/*
 * Keeps two replaceable boxes and picks between them afresh at each request, so a newly set box
 * answers from the next request on.
 */
#include "services/MessageBoxService.h"

#include <QtGlobal>

namespace {

// What a program without a box of its own answers with: nothing, loudly.
class NoMessageBox : public IMessageBox {
public:
    int Show(const QString& prompt, int, const QString&) override {
        // qFatal does not return, so no answer is made up.
        qFatal("A message box was asked for, but none is in place: %s", qPrintable(prompt));
    }
};

std::shared_ptr<IMessageBox>& installed() {
    static std::shared_ptr<IMessageBox> box;
    return box;
}

std::shared_ptr<IMessageBox>& program() {
    static std::shared_ptr<IMessageBox> box;
    return box;
}

}  // namespace

// The reference does not keep the box alive; setting another may destroy it.
IMessageBox& MessageBoxService() {
    if (installed()) return *installed();
    if (program()) return *program();
    static NoMessageBox none;
    return none;
}

std::shared_ptr<IMessageBox> InstalledMessageBoxService() {
    return installed();
}

void SetMessageBoxService(std::shared_ptr<IMessageBox> box) {
    installed() = std::move(box);
}

void SetProgramMessageBox(std::shared_ptr<IMessageBox> box) {
    program() = std::move(box);
}
