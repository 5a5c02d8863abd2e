#pragma once

#include "tools/mkinstall/GeneratorOptions.h"

#include <QString>
#include <QStringList>

// The tool's arguments: OLD_DIR NEW_DIR [--branches N] [--scale S] [--seed K] [--overwrite] [--early], the
// folders given natively (relative to the working folder or absolute).
class CommandLine {
public:
    // Arguments without the program name. Throws std::runtime_error with the reason on a bad one.
    static GeneratorOptions parse(const QStringList& arguments);
    static QString usage();
};
