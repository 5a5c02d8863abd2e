#pragma once

#include "platform/profile/IniDocument.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace profile {

// Parsed INI files, so that the hundreds of reads of one settings file decode and parse it once.
// An entry serves while the file holds the very bytes it was parsed from. Last-write time and size
// would not do: times are whole seconds here and a copy keeps its source's time, so a file can change
// and keep both.
class ProfileCache {
public:
    explicit ProfileCache(int capacity = 32);

    // The one cache of the process, used by the private-profile functions.
    static ProfileCache& shared();

    // The file's content; an empty document when the file does not exist.
    IniDocument document(const QString& path);
    // Replaces the file atomically with the document; a failure raises the file layer's error.
    void write(const QString& path, const IniDocument& doc);
    void clear();

private:
    struct Entry {
        QByteArray bytes;
        IniDocument doc;
        quint64 used = 0;
    };

    void evictLeastUsed();

    QHash<QString, Entry> entries_;
    int capacity_;
    quint64 clock_ = 0;
};

}  // namespace profile
