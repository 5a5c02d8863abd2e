#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

// The shell sort whose tie order the converted files show; it is not stable, on purpose.
class cSorts {
public:
    // A column of the two-row table: rows 0 and 1.
    using Column = std::array<qint32, 2>;

    // Sorts the columns by row nSort; nOrder 0 ascending, any other value descending.
    void ShellSortNumbers2Dimension(std::vector<Column>& vArray, int nSort, int nOrder) const;
    void ShellSortNumbers(std::vector<qint32>& vArray) const;
};
