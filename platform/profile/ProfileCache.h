#pragma once

#include "platform/profile/IniDocument.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>

namespace profile {

// Parsed INI files, so that the hundreds of reads of one settings file decode and parse it once.
// An entry serves while the file holds the very bytes it was parsed from. Last-write time and size
// would not do: times are whole seconds here and a copy keeps its source's time, so a file can change
// and keep both. While trusted (see TrustedReads), an entry also serves without looking at the file
// until the file layer changes something, so that a run's many reads cost no file access.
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

    // While a file is gathered, its writes change only its entry, which every read is answered from;
    // finishing the gathering replaces the file once, when a write changed it.
    void gather(const QString& path);
    void finishGathering(const QString& path);
    // Ends the gathering without writing: the file keeps its content, and the next read reads it.
    void abandonGathering(const QString& path);
    // Edits a gathered file's document where it is held, without copying it; false, having done
    // nothing, when the file is not gathered. The edit must refuse before it changes anything, and
    // reads of other files while it runs leave the document where it is.
    bool editGathered(const QString& path, const std::function<bool(IniDocument&)>& change);

    // Nested trust: while the count is above zero, an entry checked since the trust began serves
    // without a file access. Each new period checks every file once again.
    void trust();
    void distrust();

private:
    struct Entry {
        std::optional<QByteArray> bytes;  // nothing for a missing file
        IniDocument doc;
        quint64 used = 0;
        quint64 changes = 0;  // the file layer's change count when the entry was last checked
        quint64 period = 0;   // the trust period it was last checked in; 0 for none
        bool gathered = false;
        bool unwritten = false;  // a gathered write changed the document since it was read
    };

    bool trusted(const Entry& entry) const;
    void checked(Entry& entry);

    void remember(const QString& path, std::optional<QByteArray> bytes, const IniDocument& doc);
    void evictLeastUsed();

    // Entries stay where they are while others are added: a gathered document is edited in place.
    std::unordered_map<QString, Entry> entries_;
    int capacity_;
    quint64 clock_ = 0;
    int trusted_ = 0;
    quint64 period_ = 0;
};

}  // namespace profile
