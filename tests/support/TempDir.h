#pragma once

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A temporary folder removed at the end of the test, with its Windows-form ("Z:\...") name; marked as
// this process's (TempOwner), so that a later test process removes it if this one is killed.
class TempDir {
public:
    TempDir();
    // Every name goes, also one that is no text (QTemporaryDir would leave it and its folders).
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    QString native() const { return dir_.path(); }
    // The folder as the converter names it, with one trailing backslash.
    QString windows() const;
    QString nativeFile(const QString& relative) const { return dir_.filePath(relative); }
    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<QLockFile> owner_;
};
