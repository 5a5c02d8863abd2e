#include "services/ItemBase.h"

#include "services/ItemOwner.h"

void ItemBase::setName(const QString& value) {
    name_ = value;
    if (owner_) owner_->itemFieldChanged();
}

void ItemBase::setKey(const QString& value) {
    rare().key = value;
    if (owner_) owner_->itemFieldChanged();
}

const QString& ItemBase::none() {
    static const QString kNone;
    return kNone;
}

ItemBase::Rare& ItemBase::rare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}
