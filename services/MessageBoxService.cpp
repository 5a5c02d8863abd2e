#include "services/MessageBoxService.h"

#include "services/QtMessageBox.h"

namespace {
std::shared_ptr<IMessageBox>& current() {
    static std::shared_ptr<IMessageBox> box = std::make_shared<QtMessageBox>();
    return box;
}
}  // namespace

IMessageBox& MessageBoxService() {
    return *current();
}

void SetMessageBoxService(std::shared_ptr<IMessageBox> box) {
    current() = box ? std::move(box) : std::make_shared<QtMessageBox>();
}
