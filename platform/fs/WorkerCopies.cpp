/*
 * Splits one file copy into three steps so that its system calls can run on a worker thread.
 * prepareCopy decides whether the copy qualifies and puts the held folders and the known mode into
 * the job; runCopy copies the content and leaves its result or exception there; finishCopy then
 * records the change and the sync still owed. The shared tables are used only in the first and
 * last steps, which is why runCopy works from the job alone.
 */
#include "platform/fs/WorkerCopies.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

#include "platform/fs/Changes.h"
#include "platform/fs/Copies.h"
#include "platform/fs/CopyJob.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/HeldFolders.h"
#include "platform/fs/Native.h"
#include "platform/fs/Replacement.h"
#include "platform/fs/SoleWriter.h"
#include "platform/fs/Syncs.h"
#include "platform/fs/UnnamedFiles.h"

namespace fs {

QHash<QString, detail::FolderDevice>& detail::folderDevices() {
    static QHash<QString, detail::FolderDevice> folders;
    return folders;
}

void detail::noteFolderDevice(const QString& folderNative, dev_t device) {
    const quint64 scope = SoleWriter::scope();
    // Without a scope there is nothing to tie the entry to, and prepareCopy would not accept it.
    if (scope == 0) return;
    QHash<QString, detail::FolderDevice>& folders = detail::folderDevices();
    if (const auto found = folders.constFind(folderNative);
        found != folders.cend() && found->scope == scope && found->device == device)
        return;
    // Clearing the whole table keeps it small; a forgotten folder merely sends its next copy down
    // the ordinary way.
    if (folders.size() >= 64) folders.clear();
    folders.insert(folderNative, {scope, device});
}

namespace {

// createUnnamed's system calls on a worker: the file is made, filled and named; nothing is noted and
// nothing synced (prepareCopy asked for a deferred sync). False, with no target made, as there.
bool makeUnnamed(CopyJob& job, const Target& target, const detail::Content& content) {
    const QString folder = native::parentOf(target.native);
    const mode_t mode = content.mode & 07777;
    const int held = job.targetFolder;
    Descriptor fd(detail::openUnnamed(held, folder, mode));
    if (fd.get() < 0) return false;
    // Empty when prepareCopy knew no mode for this folder; the answer goes back in the job for
    // finishCopy to remember.
    if (!job.created) {
        struct stat st;
        if (::fstat(fd.get(), &st) != 0) target.fail();
        job.created = mode_t(st.st_mode & 07777);
    }
    detail::fillFile(fd.get(), content, target, *job.created);
    if (detail::replaceHook())
        detail::replaceHook()(QFile::decodeName(detail::procPath(fd.get())), target.native);
    if (!detail::linkUnnamed(fd.get(), held >= 0 ? held : AT_FDCWD, detail::unnamedName(held, target)))
        return false;
    if (::close(fd.release()) != 0) target.fail();
    return true;
}

// replaceAtomically's system calls on a worker, as makeUnnamed is createUnnamed's.
void replaceUnsynced(const Target& target, const detail::Content& content) {
    QByteArray temporary;
    struct stat st;
    Descriptor fd(detail::makeTemporary(native::parentOf(target.native), target, temporary, st));
    try {
        detail::fillFile(fd.get(), content, target, st.st_mode & 07777);
        // Closed before the rename, so that a write error reported only by close is raised while
        // the old target still stands.
        if (::close(fd.release()) != 0) target.fail();
        if (detail::replaceHook()) detail::replaceHook()(QFile::decodeName(temporary), target.native);
        if (::rename(temporary.constData(), native::encoded(target.native)) != 0) target.fail();
    } catch (...) {
        ::unlink(temporary.constData());
        // The temporary file is removed, and runCopy catches the exception and stores it.
        throw;
    }
}

}  // namespace

bool prepareCopy(CopyJob& job) {
    // The worker syncs nothing itself, so a copy without a deferred sync to cover it is refused.
    if (detail::deferred().depth == 0) return false;
    const quint64 scope = SoleWriter::scope();
    if (scope == 0 || !job.source.isFile || job.source.native.isEmpty() || job.target.native.isEmpty() ||
        job.target.isFolder)
        return false;
    // The folder's file system must be known from this same scope and already be among those
    // waiting for a sync; a first copy into a folder therefore does not qualify.
    const QString folder = native::parentOf(job.target.native);
    const auto known = detail::folderDevices().constFind(folder);
    if (known == detail::folderDevices().cend() || known->scope != scope ||
        !detail::deferred().folders.contains(known->device))
        return false;
    job.device = known->device;
    // The owner's write bit is added, so a source of mode 0444 asks for 0644. runCopy and
    // finishCopy add the same bit, and the remembered entry is found only while they agree.
    const mode_t mode = (job.source.permissions | S_IWUSR) & 07777;
    if (const auto made = detail::unnamedFolders().constFind(folder);
        made != detail::unnamedFolders().cend() && made->scope == scope && made->asked == mode)
        job.created = made->created;
    job.sourceFolder = HeldFolders::instance().hold(native::parentOf(job.source.native));
    job.targetFolder = HeldFolders::instance().hold(folder);
    return true;
}

// An exception must not leave a worker's step, so it is kept in the job and finishCopy does
// nothing for such a job.
void runCopy(CopyJob& job) noexcept {
    try {
        const Target from(job.source);
        const Target to(job.target);
        struct stat st;
        Descriptor in(detail::openLookedAtIn(job.sourceFolder, from, job.source, st));
        // The copy gets the source's time cut to whole seconds, the precision finishCopy also
        // notes.
        const struct timespec wholeSecond = {st.st_mtim.tv_sec, 0};
        const detail::Content content{
            [&](int out) { job.copied = detail::pump(in.get(), out, st.st_size, from, to); },
            st.st_mode | S_IWUSR,
            wholeSecond,
            {}};
        // A link cannot replace an existing name, so a target already there goes straight to the
        // temporary file and rename.
        if (!job.target.isFile && makeUnnamed(job, to, content)) {
            job.unnamed = true;
            return;
        }
        // The failed unnamed attempt may have read the source already; without going back to its
        // start the second attempt would copy only what was left.
        if (!job.target.isFile && ::lseek(in.get(), 0, SEEK_SET) != 0) from.failReading();
        replaceUnsynced(to, content);
    } catch (...) {
        job.error = std::current_exception();
    }
}

void finishCopy(CopyJob& job) {
    if (job.error) return;
    const QString folder = native::parentOf(job.target.native);
    const quint64 scope = SoleWriter::scope();
    const mode_t mode = (job.source.permissions | S_IWUSR) & 07777;
    // Remembered here and not in runCopy because the table has no lock. A copy made through a
    // temporary file tells nothing about the mode of unnamed files.
    if (job.unnamed && scope != 0 && job.created) {
        if (detail::unnamedFolders().size() >= 64) detail::unnamedFolders().clear();
        detail::unnamedFolders().insert(folder, {scope, job.device, mode, *job.created});
    }
    detail::noteAdded(job.target.native);
    // The sync the copy was made for may have been made meanwhile, and the scope ended since.
    if (detail::deferSync(folder, job.device)) {
        detail::noteDeferred(job.target.native);
    } else {
        // No deferred sync took the file, so the file and then its folder are synced now.
        const Target to(job.target);
        if (!detail::syncOpened(to.native, O_RDONLY | O_CLOEXEC)) to.fail();
        detail::syncFolderOf(folder, to);
    }
    // Built from the look taken at the source before the copy, so the target need not be looked at
    // again.
    struct stat st = {};
    st.st_mode = S_IFREG | job.source.permissions;
    st.st_mtim.tv_sec = static_cast<time_t>(job.source.modified);
    detail::noteCopied(job.source, job.target, st, job.copied);
}

}  // namespace fs
