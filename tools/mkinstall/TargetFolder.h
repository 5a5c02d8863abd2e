#pragma once

#include <QString>

// The folder an installation is written to: it must be empty or missing; with overwrite, a folder
// that already holds an installation of the same kind is emptied first. Nothing else is ever deleted.
class TargetFolder {
public:
    // folder: Windows form; marker: a file, relative to it, that only a generated installation has.
    // Returns the folder with one trailing backslash, created and empty. Throws std::runtime_error.
    static QString prepare(const QString& folder, const QString& marker, bool overwrite);
    // Whether one folder is the other or lies inside it (without regard to case, as paths resolve).
    static bool overlaps(const QString& a, const QString& b);
    static QString withBackslash(const QString& folder);
};
