/*
 * Makes a new file without a name, fills it, and links it into its folder only when its content is
 * complete. createUnnamed opens the file relative to a held folder descriptor if there is one,
 * arranges or makes its sync, and then has linkUnnamed name it. What was learnt about a folder is
 * shared through unnamedFolders, also with the copies split between threads, and the way of
 * linking that worked through namedBy.
 */
#include "platform/fs/UnnamedFiles.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <atomic>
#include <cerrno>

#include "platform/fs/Changes.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/HeldFolders.h"
#include "platform/fs/Native.h"
#include "platform/fs/SoleWriter.h"
#include "platform/fs/Syncs.h"
#include "platform/fs/WorkerCopies.h"

namespace fs {

namespace {

// How a finished unnamed file gets its name: by its descriptor where the kernel lets this process
// (root always may, others on newer kernels), else by its path under /proc; learnt at the first.
enum class NamedBy { Unknown, Descriptor, ProcPath };
std::atomic<NamedBy> namedBy{NamedBy::Unknown};  // workers of a CopyQueue name files too

}  // namespace

// The table has no lock: a copy's worker step does not touch it but carries what it needs in its
// job.
QHash<QString, detail::UnnamedIn>& detail::unnamedFolders() {
    static QHash<QString, detail::UnnamedIn> folders;
    return folders;
}

QByteArray detail::procPath(int fd) {
    return "/proc/self/fd/" + QByteArray::number(fd);
}

bool detail::linkUnnamed(int fd, int at, const QByteArray& name) {
    if (namedBy != NamedBy::ProcPath) {
        if (::linkat(fd, "", at, name.constData(), AT_EMPTY_PATH) == 0) {
            namedBy = NamedBy::Descriptor;
            return true;
        }
        // These three errors may mean that linking by descriptor is refused here, so the path is
        // tried. Once that way has worked, the error concerns this link itself and is final.
        if (namedBy == NamedBy::Descriptor || (errno != EPERM && errno != ENOENT && errno != EINVAL))
            return false;
    }
    // The entry under /proc is a symbolic link; without AT_SYMLINK_FOLLOW the link would be made
    // to that entry and not to the file.
    if (::linkat(AT_FDCWD, detail::procPath(fd).constData(), at, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        return false;
    namedBy = NamedBy::ProcPath;
    return true;
}

int detail::openUnnamed(int held, const QString& folder, mode_t mode) {
    return held >= 0 ? ::openat(held, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777)
                     : ::open(native::encoded(folder), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777);
}

QByteArray detail::unnamedName(int held, const Target& target) {
    return native::encoded(held >= 0 ? native::nameOf(target.native) : target.native);
}

bool detail::createUnnamed(const Target& target, const detail::Content& content) {
    const QString folder = native::parentOf(target.native);
    const mode_t mode = content.mode & 07777;
    // In a held folder the file is made and named relative to it, without walking the whole path.
    const int held = HeldFolders::instance().hold(folder);
    Descriptor fd(detail::openUnnamed(held, folder, mode));
    if (fd.get() < 0) return false;
    const quint64 scope = SoleWriter::scope();
    detail::UnnamedIn made = detail::unnamedFolders().value(folder);
    // Scope 0 means no SoleWriter, so the file is looked at each time and nothing is remembered.
    if (scope == 0 || made.scope != scope || made.asked != mode) {
        struct stat st;
        if (::fstat(fd.get(), &st) != 0) target.fail();
        made = {scope, st.st_dev, mode, mode_t(st.st_mode & 07777)};
        if (scope != 0) {
            if (detail::unnamedFolders().size() >= 64) detail::unnamedFolders().clear();
            detail::unnamedFolders().insert(folder, made);
        }
    }
    detail::fillFile(fd.get(), content, target, made.created);
    detail::noteFolderDevice(folder, made.device);
    const bool later = detail::deferSync(folder, made.device);
    // Synced before it is named, so that the name does not reach the disk ahead of the content.
    if (!later && !detail::syncDescriptor(fd.get(), QFile::decodeName(detail::procPath(fd.get()))))
        target.fail();
    if (detail::replaceHook())
        detail::replaceHook()(QFile::decodeName(detail::procPath(fd.get())), target.native);
    if (!detail::linkUnnamed(fd.get(), held >= 0 ? held : AT_FDCWD, detail::unnamedName(held, target)))
        return false;
    // Noted only once the link holds, since returning false promises that no target was made.
    detail::noteAdded(target.native);
    if (later) detail::noteDeferred(target.native);
    // release gives up ownership first, so the Descriptor does not close the same number again.
    if (::close(fd.release()) != 0) target.fail();
    if (detail::deferred().depth == 0) detail::syncFolderOf(folder, target);
    return true;
}

}  // namespace fs
