#pragma once

#include "tools/mkinstall/Prng.h"

#include <QString>

// More CSV output presets and list layouts of the old installation: presets of every kind in the
// system folder, in per-branch folders and at a path outside the installation that the system data
// file names, and a layout file for every list symbol, with user layouts that reorder, resize and
// hide columns.
class OldLayoutFiles {
public:
    // root: the old installation folder, Windows form with a trailing backslash.
    OldLayoutFiles(const QString& root, Prng rng);

    void write();
    int filesWritten() const { return files_; }

    // The customer preset outside the installation that the system data file names: a folder beside
    // it, named after it with "_csv".
    static QString outsidePreset(const QString& root);
    // Its backup beside it, once a conversion has converted it in place.
    static QString outsidePresetBackup(const QString& root);

private:
    void writePresets();
    void writeOutsidePreset();
    void writeLayouts();
    void save(const QString& path, const class IniText& ini);

    QString root_;
    Prng rng_;
    int files_ = 0;
};
