#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace jet {

// A database that must not change, but that SQLite could read only by changing its folder or the
// file itself (a journal beside it that it would roll back, a write-ahead log it would take in, a
// file in WAL mode, for which it makes its index files beside it), is read from a copy of its files
// in a folder of the system's temporary space, recovered there. The copy goes with this object; the
// folder holds a lock while it lives, so that a copy a killed run left behind can be told from one
// in use (`sweepLeftovers`).
class PrivateCopy {
public:
    // Whether the file at this native path needs a copy to be read without change.
    static bool needed(const QString& nativePath);

    // Copies the file (Windows-form path) with its journal or log, and lets SQLite recover the copy
    // and leave WAL mode. The copies are the owner's to write, whatever mode the originals have (a
    // read-only share, files from a CD). Raises 3043 when the copy cannot be made, 3343 when it
    // cannot be recovered, each naming the file.
    explicit PrivateCopy(const QString& path);
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // The copy to open.
    const QString& nativePath() const { return nativePath_; }

    // Removes the copy folders of the temporary space whose owner is gone (a run killed while it
    // read a copy); a folder whose lock is held is another run's and stays. Returns the native paths
    // of the folders removed.
    static QStringList sweepLeftovers();

private:
    void copy(const QString& from, const QString& to) const;
    void recover(bool withSideFile) const;

    QString path_;
    QTemporaryDir folder_;
    std::unique_ptr<QLockFile> lock_;  // released before the folder goes
    QString nativePath_;
};

}  // namespace jet
