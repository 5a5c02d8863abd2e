#pragma once

#include "platform/jet/Database.h"
#include "platform/jet/DdlReader.h"
#include "tools/mkinstall/Prng.h"
#include "tools/mkinstall/RowWriter.h"

#include <functional>

// Writes rows of plausible values into a table and lets the caller set the columns whose values
// must agree with other tables (keys, numbers that link rows, the branch number).
class TableFiller {
public:
    using Customise = std::function<void(int row, RowWriter& writer, Prng& rng)>;

    // Returns the number of rows written.
    static int fill(jet::Database& db, const jet::DdlTable& table, const QString& name, int rows, Prng& rng,
                    const Customise& customise = {});
};
