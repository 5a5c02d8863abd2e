/*
 * Reads and sets file times through the file layer and Qt, cutting the values it handles itself to
 * whole seconds. The creation and access getters first make sure that the file exists, while the
 * working setters pass over a file they cannot write and swallow the file layer's errors.
 */
#include "services/cFileTimeStamp.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Only the time of day is rebuilt, so 10:20:30.750 becomes 10:20:30 on the same date.
QDateTime toSecond(const QDateTime& time) {
    QDateTime whole = time;
    whole.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    return whole;
}

// The native file of an existing path; the file layer's error otherwise.
QString nativeFile(const QString& path) {
    // QFileInfo gives an invalid time for a missing file rather than an error, so absence is
    // raised here.
    if (!fs::fileExists(path)) vb::raise(53, path);
    return fs::toNative(path);
}

bool writable(const QString& path) {
    return fs::fileExists(path) && !fs::isReadOnly(path);
}

}  // namespace

QDateTime cFileTimeStamp::GetCreationTime(const QString& stFilePath) const {
    const QFileInfo info(nativeFile(stFilePath));
    const QDateTime birth = info.birthTime();
    // Not every file system records a birth time; the last modification stands in then.
    return toSecond(birth.isValid() ? birth : info.lastModified());
}

void cFileTimeStamp::SetCreationTime(const QString&, const QDateTime&) const {}

QDateTime cFileTimeStamp::GetLastWriteTime(const QString& stFilePath) const {
    return fs::lastWriteTime(stFilePath);
}

void cFileTimeStamp::SetLastWriteTime(const QString& stFilePath, const QDateTime& dtUpdateTime) const {
    try {
        if (writable(stFilePath)) fs::setLastWriteTime(stFilePath, toSecond(dtUpdateTime));
    } catch (const vb::VbError&) {
    }
}

QDateTime cFileTimeStamp::GetLastAccessTime(const QString& stFilePath) const {
    return toSecond(QFileInfo(nativeFile(stFilePath)).lastRead());
}

void cFileTimeStamp::SetLastAccessTime(const QString& stFilePath, const QDateTime& dtAccessTime) const {
    try {
        if (!writable(stFilePath)) return;
        QFile file(fs::toNative(stFilePath));
        // Qt sets a time only on an open file, and ReadWrite opens it without truncating it.
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(toSecond(dtAccessTime), QFileDevice::FileAccessTime);
    } catch (const vb::VbError&) {
    }
}
