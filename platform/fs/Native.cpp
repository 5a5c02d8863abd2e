/*
 * Wraps native path and stat calls and turns errno values into the runtime's error numbers.
 * errorNumber chooses the number, and both raising functions go through it, so reads and other
 * operations agree on what counts as missing. They differ afterwards: raiseErrno raises that
 * number as it is, while raiseReadErrno folds other failures into 75 with its own text.
 */
#include "platform/fs/Native.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "platform/vb/VbError.h"

namespace fs::native {

QByteArray encoded(const QString& nativePath) {
    return QFile::encodeName(nativePath);
}

QString parentOf(const QString& nativePath) {
    qsizetype slash = nativePath.lastIndexOf('/');
    // A slash at 0 and no slash at all both give "/": "/a" must not yield an empty folder, while
    // "/a/b" yields "/a".
    return slash <= 0 ? QStringLiteral("/") : nativePath.left(slash);
}

QString nameOf(const QString& nativePath) {
    return nativePath.mid(nativePath.lastIndexOf('/') + 1);
}

bool statOf(const QString& nativePath, struct stat& st) {
    return ::stat(encoded(nativePath), &st) == 0;
}

bool lstatOf(const QString& nativePath, struct stat& st) {
    return ::lstat(encoded(nativePath), &st) == 0;
}

long errorNumber(int error, const QString& nativePath) {
    static const std::unordered_map<int, long> numbers = {
        {ENOTDIR, 76}, {ELOOP, 76},   {EEXIST, 58},       {EACCES, 70}, {EPERM, 70},
        {EROFS, 70},   {ETXTBSY, 70}, {EBUSY, 70},        {EISDIR, 70}, {ENOSPC, 61},
        {EDQUOT, 61},  {EFBIG, 61},   {ENAMETOOLONG, 75}, {EIO, 57},
    };
    if (error == ENOENT) {
        struct stat st;
        // For "/x/y", 53 if /x is a folder, 76 if it is not. The stat may overwrite errno, but
        // error is a copy.
        return statOf(parentOf(nativePath), st) && S_ISDIR(st.st_mode) ? 53 : 76;
    }
    auto found = numbers.find(error);
    return found == numbers.end() ? 75 : found->second;
}

void raiseErrno(int error, const QString& nativePath, const QString& windowsPath) {
    vb::raise(errorNumber(error, nativePath), windowsPath);
}

void raiseReadErrno(int error, const QString& nativePath, const QString& windowsPath) {
    static const std::unordered_map<int, const char*> causes = {
        {EACCES, "アクセス権がありません"},
        {EPERM, "アクセス権がありません"},
        {ENAMETOOLONG, "パスが長すぎます"},
        {EIO, "入出力エラーです"},
    };
    const long number = errorNumber(error, nativePath);
    // ENOTDIR and ELOOP leave here too, since they map to 76.
    if (number == 53 || number == 76) vb::raise(number, windowsPath);
    const auto cause = causes.find(error);
    const QString why = cause == causes.end() ? QString() : u'（' + QString::fromUtf8(cause->second) + u'）';
    throw vb::VbError(75, QStringLiteral("読み取れません") + why + u'：' + nativePath, windowsPath);
}

bool hasWindowsForm(const QString& name) {
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c == u'\\' || c.unicode() < 0x20; });
}

mode_t creationMask() {
    static const mode_t mask = [] {
        // umask can only be read by setting it, so the old value is put straight back. This runs
        // once; later mask changes are not seen.
        mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return mask;
}

}  // namespace fs::native
