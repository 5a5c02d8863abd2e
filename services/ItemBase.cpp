#include "services/ItemBase.h"

#include "services/ItemOwner.h"

void ItemBase::setName(const QString& value) {
    name_ = value;
    if (owner_) owner_->itemFieldChanged();
}

void ItemBase::setKey(const QString& value) {
    key_ = value;
    if (owner_) owner_->itemFieldChanged();
}
