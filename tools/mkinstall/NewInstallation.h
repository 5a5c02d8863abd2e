#pragma once

#include "tools/mkinstall/Prng.h"

#include <QString>

// A freshly installed new version: the two databases with the new schema and the rows an
// installation ships with, the converter's support database, the default settings files and conv.ini.
class NewInstallation {
public:
    // root: the new installation folder, Windows form with a trailing backslash.
    NewInstallation(const QString& root, Prng rng);

    void write();
    int filesWritten() const { return files_; }

    // The built-in step-mail series of the support database.
    static QString seriesName();

private:
    void writeMainDatabase();
    void writeMailDatabase();
    void writeSupportDatabase();
    void writeSettings();
    void writeConvIni();
    void writeFile(const QString& relative, const class IniText& ini);

    QString root_;
    Prng rng_;
    int files_ = 0;
};
