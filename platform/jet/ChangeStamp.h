#pragma once

#include <QtGlobal>

namespace jet {

// What tells whether the rows of an open file may have changed: equal stamps of one file mean no
// row was written through its connection and no other connection committed in between. A file
// closed and opened again gets stamps of its own.
struct ChangeStamp {
    qint64 connection = 0;  // which opening of the file
    qint64 ownWrites = 0;   // rows written through that connection
    qint64 others = 0;      // commits through other connections, as SQLite counts them

    bool operator==(const ChangeStamp&) const = default;
};

}  // namespace jet
