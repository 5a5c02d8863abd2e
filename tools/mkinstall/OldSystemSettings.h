#pragma once

#include "tools/mkinstall/Prng.h"

#include <QString>

// Further settings files of the old installation's system folder, beside those OldSettings writes:
// values at the edges of each settings rule, the prefixed system folders "b_system" and "t_system",
// user-prefixed and nested files, and the names the selection must leave alone.
class OldSystemSettings {
public:
    // root: the old installation folder, Windows form with a trailing backslash.
    OldSystemSettings(const QString& root, Prng rng);

    void write();
    int filesWritten() const { return files_; }

    // The sample print header in full-width characters: the conversion must recognise it.
    static QString fullWidth(const QString& text);

private:
    void writeSystemConfigs();
    void writeSystemData();
    void writePageAndInfo();
    void writeFurtherIni();
    void writeSearchConditions();
    void writePassThrough();
    void save(const QString& relative, const class IniText& ini);
    void saveText(const QString& relative, const QString& text);

    QString root_;
    Prng rng_;
    int files_ = 0;
};
