#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>

namespace fs {

// A file kept open for appending by a writer of many small records (a log), so that each record costs
// a look at the path and one write instead of a resolution, an open and a close. Each append is as
// appendFile's, seen from outside: the whole record in one write at the file's end (a kill never
// leaves part of one held back), a file moved away or deleted meanwhile is made anew at the path, a
// read-only one raises 70, and the change counts move as appendFile moves them.
class AppendHandle {
public:
    AppendHandle() = default;
    ~AppendHandle();
    AppendHandle(const AppendHandle&) = delete;
    AppendHandle& operator=(const AppendHandle&) = delete;

    // Appends to the file at path, creating it when missing; errors as appendFile's.
    void append(const QString& path, const QByteArray& bytes);
    // Closes the file; the next append opens it again.
    void close() noexcept;

private:
    // The open file is still the one at the path (not moved or deleted since), and writable.
    bool stillThere() const;
    void open(const QString& path);

    QString path_;        // as given
    QString native_;      // as resolved when opened
    QByteArray encoded_;  // native_ as the system takes it
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace fs
