#pragma once

#include "tools/mkinstall/Prng.h"

#include <QString>

// The old installation's settings files, in the system code page: system settings and data files,
// web-page, information, step-mail and further system INI files, search conditions, CSV output
// presets, grid layouts, flyer definitions and the files copied through unchanged.
class OldSettings {
public:
    // root: the old installation folder, Windows form with a trailing backslash.
    OldSettings(const QString& root, Prng rng);

    void write();
    int filesWritten() const { return files_; }

private:
    void writeSysCfg();
    void writeSysDat();
    void writeWebAndInfo();
    void writeFurtherIni();
    void writeSearchConditions();
    void writeCsvPresets();
    void writeGridLayouts();
    void writeFlyers();
    void writePassThrough();
    void save(const QString& relative, const class IniText& ini);

    QString root_;
    Prng rng_;
    int files_ = 0;
};
