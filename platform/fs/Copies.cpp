#include "platform/fs/Copies.h"

#include <fcntl.h>
#include <unistd.h>
#include <QByteArray>
#include <algorithm>
#include <cerrno>

#include "platform/fs/Descriptor.h"
#include "platform/fs/HeldFolders.h"
#include "platform/fs/Native.h"
#include "platform/fs/Replacement.h"
#include "platform/fs/UnnamedFiles.h"

namespace fs {

namespace {

// The most one kernel copy call is asked for.
constexpr qint64 kKernelChunk = qint64(1) << 30;

// Lets the kernel copy (or share extents) where it can, adding what it copied to the count; false
// when this pair of files needs the plain loop, from wherever the kernel stopped. The first call asks
// for one byte more than the size looked at: a copy that falls short of it by that byte has met the
// end of the file and needs no further call, while a file that grew meanwhile is copied to its end.
bool kernelCopy(int from, int to, qint64 expected, const Target& target, qint64& count) {
    for (;;) {
        const qint64 asked = count <= expected ? std::min(expected + 1 - count, kKernelChunk) : kKernelChunk;
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(asked), 0);
        if (copied > 0) {
            count += copied;
            if (count == expected && copied < asked) return true;
            continue;
        }
        if (copied == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF)
            return false;
        target.fail();
    }
}

// The source opened and checked to be a file; st tells what it was when opened.
int openSource(const Target& from, struct stat& st) {
    Descriptor in(::open(native::encoded(from.native), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) from.failReading();
    if (::fstat(in.get(), &st) != 0) from.failReading();
    if (!S_ISREG(st.st_mode)) from.failWith(53L);
    return in.release();
}

}  // namespace

qint64 detail::pump(int from, int to, qint64 expected, const Target& source, const Target& target) {
    qint64 count = 0;
    if (kernelCopy(from, to, expected, target, count)) return count;
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), static_cast<size_t>(buffer.size()));
        if (got < 0) {
            if (errno == EINTR) continue;
            source.failReading();
        }
        if (got == 0) return count;
        detail::writeAll(to, buffer.constData(), got, target);
        count += got;
    }
}

int detail::openLookedAtIn(int held, const Target& from, const FileStatus& look, struct stat& st) {
    const QString name = native::nameOf(from.native);
    const int in = held >= 0 ? ::openat(held, native::encoded(name), O_RDONLY | O_CLOEXEC)
                             : ::open(native::encoded(from.native), O_RDONLY | O_CLOEXEC);
    if (in < 0) from.failReading();
    st = {};
    st.st_mode = S_IFREG | look.permissions;
    st.st_size = look.size;
    st.st_mtim.tv_sec = static_cast<time_t>(look.modified);
    return in;
}

namespace {

int openLookedAt(const Target& from, const FileStatus& look, struct stat& st) {
    return detail::openLookedAtIn(HeldFolders::instance().hold(native::parentOf(from.native)), from, look,
                                  st);
}

}  // namespace

void detail::noteCopied(FileStatus& source, FileStatus& target, const struct stat& st, qint64 copied) {
    source.isFile = true;
    source.size = copied;  // what the copy read, however the file changed since its look
    source.modified = st.st_mtim.tv_sec;
    source.readOnly = !(st.st_mode & S_IWUSR);
    source.permissions = st.st_mode & 07777;
    target.folderFound = target.isFile = true;
    target.size = copied;
    target.modified = st.st_mtim.tv_sec;
    target.readOnly = false;
    target.permissions = (st.st_mode | S_IWUSR) & 07777;
}

void copyFile(const QString& source, const QString& target, bool overwrite) {
    Target from(source);
    Target to(target);
    struct stat st;
    Descriptor in(openSource(from, st));
    struct stat existingTarget;
    if (native::statOf(to.native, existingTarget)) {
        if (S_ISDIR(existingTarget.st_mode)) to.failWith(70L);
        if (!overwrite) to.failWith(58L);
    }
    detail::replaceAtomically(
        to,
        {[&](int out) { detail::pump(in.get(), out, st.st_size, from, to); }, st.st_mode, st.st_mtim, {}});
}

void replaceByCopy(FileStatus& source, FileStatus& target) {
    const Target from(source);
    const Target to(target);
    struct stat st;
    Descriptor in(source.isFile ? openLookedAt(from, source, st) : openSource(from, st));
    if (target.isFolder) to.failWith(70L);
    qint64 copied = 0;
    const struct timespec wholeSecond = {st.st_mtim.tv_sec, 0};
    const detail::Content content{
        [&](int out) { copied = detail::pump(in.get(), out, st.st_size, from, to); },
        st.st_mode | S_IWUSR,
        wholeSecond,
        {}};
    // A target missing when looked at is made without a temporary name where the folder allows it.
    if (target.isFile || !detail::createUnnamed(to, content)) {
        if (!target.isFile && ::lseek(in.get(), 0, SEEK_SET) != 0) from.failReading();
        detail::replaceAtomically(to, content);
    }
    source.native = from.native;
    target.native = to.native;
    detail::noteCopied(source, target, st, copied);
}

}  // namespace fs
