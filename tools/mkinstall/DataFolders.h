#pragma once

#include "tools/mkinstall/Prng.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes the files of an installation's data folders: the files that property rows name, templates
// and pages the folder migration rewrites or leaves behind, and bulk files up to the wanted count.
// Every file gets a last-write time derived from the seed, so one seed gives one tree.
class DataFolders {
public:
    // root: the installation folder, Windows form with a trailing backslash.
    DataFolders(const QString& root, Prng rng);

    // Writes one file (relative path), creating its folders.
    void write(const QString& relative, const QByteArray& bytes);
    void writeCp932(const QString& relative, const QString& text);
    void writeUtf8(const QString& relative, const QString& text);  // with a byte-order mark

    // The old installation's data folders: the property files, the fixed sample files, then bulk
    // files until total files exist.
    void writeOldData(const QStringList& propertyFiles, int total);

    int filesWritten() const { return files_; }

private:
    QByteArray picture(const QString& relative);
    void writeFixedFiles();

    QString root_;
    Prng rng_;
    int files_ = 0;
};
