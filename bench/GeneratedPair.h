#pragma once

// What the benches that time one step on a generated installation share: the pair, generated once
// into the work folder and kept, and a fresh copy of its new folder for each run.

#include "platform/fs/FileSystem.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace bench {

inline void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + info.fileName();
        if (info.isDir())
            copyFolder(info.filePath(), target);
        else
            QFile::copy(info.filePath(), target);
    }
}

// Generates the pair into `generated` (old and new beside each other) unless it is there already,
// then replaces `run` with a fresh copy of its new folder. The options' folders are set here.
inline void preparePair(const QString& generated, GeneratorOptions options, const QString& run) {
    if (!QDir(generated + QStringLiteral("/old")).exists()) {
        options.oldFolder = fs::toWindows(generated + QStringLiteral("/old"));
        options.newFolder = fs::toWindows(generated + QStringLiteral("/new"));
        InstallationGenerator::run(options);
    }
    QDir(run).removeRecursively();
    copyFolder(generated + QStringLiteral("/new"), run);
}

}  // namespace bench
