#pragma once

#include <QString>
#include <QtGlobal>

// What one run of the generator makes. Folders are Windows-form, with or without a trailing backslash.
struct GeneratorOptions {
    QString oldFolder;
    QString newFolder;
    int branches = 3;
    int scale = 1;
    quint64 seed = 1;
    bool overwrite = false;
    // An early old version: without the tables and the column that later versions added.
    bool early = false;
    // Dates on the days local clocks moved (summer-time gaps and folds) in the first rows of each table.
    bool zoneEdges = false;
};
