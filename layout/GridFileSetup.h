#pragma once

#include <QString>

class cGridManager;

// The grid layout files of a program folder: "System\" + user prefix + "SysGrid" + symbol + ".ini",
// each layout in the sections of the base "Bukken".
class GridFileSetup {
public:
    static const QString kFileBase;
    static const QString kSectionBase;

    // Points the manager at the program folder's layout files of the user prefix, over the built-in
    // master columns.
    static void Prepare(cGridManager& manager, const QString& programFolder, const QString& prefix);
    // The layout key (file name) of the symbol, without kind digit: prefix + "SysGrid" + symbol + ".ini".
    static QString Key(cGridManager& manager, const QString& symbol);
};
