#pragma once

// A list that indexes its items by their key and name; told when one of those fields changes.
class ItemOwner {
public:
    virtual void itemFieldChanged() = 0;

protected:
    ~ItemOwner() = default;
};
