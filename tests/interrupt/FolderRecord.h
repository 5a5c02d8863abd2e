#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Every file and folder under a folder, with each file's size, modification time (to the
// nanosecond) and content hash: what "left unchanged" means for an installation nobody may write.
class FolderRecord {
public:
    struct Entry {
        bool folder = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        QByteArray sha256;
        bool operator==(const Entry&) const = default;
    };

    static FolderRecord take(const QString& nativeFolder);
    // Whether the record holds the file (path relative to the folder, "/"-separated).
    bool holds(const QString& relativePath) const { return entries_.contains(relativePath); }
    // What changed from this record to the other, one line per path (at most `limit`).
    QStringList differences(const FolderRecord& after, int limit = 10) const;

private:
    QMap<QString, Entry> entries_;  // by path relative to the folder
};
