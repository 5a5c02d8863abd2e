#pragma once

#include "tools/mkinstall/Prng.h"

#include <QString>

// The old installation's files that the folder migration rewrites or leaves behind on the way to
// publishing: output documents with exported CSV lists, flyers in the output folder of every branch,
// SNS templates with the agents' tags, dynamic pages, and settings values that point into the old
// installation folder so that their mapping to the new one is exercised.
class OldPublishedFiles {
public:
    // root: the installation folder, Windows form with a trailing backslash.
    OldPublishedFiles(const QString& root, int branches, Prng rng);

    void write();
    int filesWritten() const { return files_; }

private:
    void writeOutput();
    void writeFlyers();
    void writeSns();
    void writeDyn();
    void writeSettingsPaths();

    QString root_;
    int branches_;
    Prng rng_;
    int files_ = 0;
};
