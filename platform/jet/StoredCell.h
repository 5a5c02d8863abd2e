#pragma once

#include <string_view>

namespace jet {

// A record set's current cell as SQLite holds it, read once for whichever of a text, a number or a
// Yes/No value it turns out to be, the text a Date field holds, or Null (of a field other than
// Yes/No, which reads as False). Other covers every cell that must be read as a Variant.
struct StoredCell {
    enum Kind : char { Other, Text, Number, Flag, Null, Date };
    Kind kind = Other;
    bool flag = false;      // Flag: the Yes/No value
    double number = 0;      // Number: as a double
    std::string_view text;  // Text and Date: UTF-8, valid until the record set moves
};

}  // namespace jet
