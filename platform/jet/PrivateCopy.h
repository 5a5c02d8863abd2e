#pragma once

#include <QString>
#include <QTemporaryDir>

namespace jet {

// A database that must not change, but that SQLite could read only by changing its folder or the
// file itself (a journal beside it that it would roll back, a write-ahead log it would take in, a
// file in WAL mode, for which it makes its index files beside it), is read from a copy of its files
// in a folder of the system's temporary space, recovered there. The copy goes with this object.
class PrivateCopy {
public:
    // Whether the file at this native path needs a copy to be read without change.
    static bool needed(const QString& nativePath);

    // Copies the file (Windows-form path) with its journal or log, and lets SQLite recover the copy
    // and leave WAL mode. Raises 3043 when the copy cannot be made, 3343 when it cannot be
    // recovered, each naming the file.
    explicit PrivateCopy(const QString& path);
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // The copy to open.
    const QString& nativePath() const { return nativePath_; }

private:
    void copy(const QString& from, const QString& to) const;
    void recover() const;

    QString path_;
    QTemporaryDir folder_;
    QString nativePath_;
};

}  // namespace jet
