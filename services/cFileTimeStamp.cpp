#include "services/cFileTimeStamp.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"

namespace {

// The path of an existing file; error 53 for anything else, folders included.
const QString& existingFile(const QString& path) {
    if (!fs::fileExists(path)) vb::raise(53, path);
    return path;
}

bool writable(const QString& path) {
    return fs::fileExists(path) && !fs::isReadOnly(path);
}

// The setters never report: a missing or read-only file keeps its times.
template <typename Setter>
void setQuietly(const QString& path, const QDateTime& time, Setter set) {
    try {
        if (writable(path)) set(path, time);
    } catch (const vb::VbError&) {
    }
}

}  // namespace

QDateTime cFileTimeStamp::GetCreationTime(const QString& stFilePath) const {
    return fs::creationTime(existingFile(stFilePath));
}

void cFileTimeStamp::SetCreationTime(const QString&, const QDateTime&) const {}

QDateTime cFileTimeStamp::GetLastWriteTime(const QString& stFilePath) const {
    return fs::lastWriteTime(existingFile(stFilePath));
}

void cFileTimeStamp::SetLastWriteTime(const QString& stFilePath, const QDateTime& dtUpdateTime) const {
    setQuietly(stFilePath, dtUpdateTime, fs::setLastWriteTime);
}

QDateTime cFileTimeStamp::GetLastAccessTime(const QString& stFilePath) const {
    return fs::lastAccessTime(existingFile(stFilePath));
}

void cFileTimeStamp::SetLastAccessTime(const QString& stFilePath, const QDateTime& dtAccessTime) const {
    setQuietly(stFilePath, dtAccessTime, fs::setLastAccessTime);
}
