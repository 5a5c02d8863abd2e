#pragma once

#include "platform/jet/TableInfo.h"

#include <memory>

namespace jet {

class Connection;
class Cursor;

// What a Field handle refers to: its own column description until its table exists; afterwards the
// table it belongs to (the catalogue is then the truth); or a column of an open record set.
struct FieldState {
    ColumnInfo column;
    int ordinal = 0;
    std::shared_ptr<Connection> connection;  // set once the table exists
    QString table;
    Cursor* cursor = nullptr;  // set for a record set's field
    int index = -1;
    bool detached = false;  // its record set is gone
};

}  // namespace jet
