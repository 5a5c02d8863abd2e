#pragma once

#include <QString>

#include <optional>

namespace jet {

// Tells whether an SQLite SELECT reads one table plainly (no join, grouping, DISTINCT or compound),
// the shape whose rows a record set can change.
class SelectShape {
public:
    struct SingleTable {
        QString table;
        int selectEnd = 0;  // offset just after the SELECT keyword
    };
    static std::optional<SingleTable> singleTable(const QString& sql);
};

}  // namespace jet
