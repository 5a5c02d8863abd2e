/*
 * Walks a folder tree without following links into other folders, keys each entry by its relative
 * path, and compares two such maps. A caller takes one record before the work and one after it,
 * and the earlier record lists the differences. Equal records give an empty list.
 */
#include "tests/interrupt/FolderRecord.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

FolderRecord FolderRecord::take(const QString& nativeFolder) {
    FolderRecord record;
    QDirIterator it(nativeFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        Entry entry;
        entry.folder = S_ISDIR(st.st_mode);
        entry.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (!entry.folder) {
            entry.size = st.st_size;
            QFile file(path);
            // A file that cannot be opened keeps an empty hash; where that holds in both records,
            // size and time alone are compared.
            if (file.open(QIODevice::ReadOnly)) {
                QCryptographicHash hash(QCryptographicHash::Sha256);
                hash.addData(&file);
                entry.sha256 = hash.result().toHex();
            }
        }
        // The +1 drops the slash, so the folder must come without a trailing one: "/a/old" turns
        // "/a/old/db/x" into "db/x".
        record.entries_.insert(path.mid(nativeFolder.size() + 1), entry);
    }
    return record;
}

QStringList FolderRecord::differences(const FolderRecord& after, int limit) const {
    QStringList found;
    auto add = [&](const QString& line) {
        if (found.size() < limit) found << line;
    };
    // A folder's own modification time is recorded but never reported.
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        const auto other = after.entries_.constFind(it.key());
        if (other == after.entries_.cend())
            add(QStringLiteral("gone: ") + it.key());
        else if (it->folder != other->folder || it->size != other->size || it->sha256 != other->sha256)
            add(QStringLiteral("content changed: ") + it.key());
        else if (!it->folder && it->modifiedNs != other->modifiedNs)
            add(QStringLiteral("time changed: ") + it.key());
    }
    for (auto it = after.entries_.cbegin(); it != after.entries_.cend(); ++it)
        if (!entries_.contains(it.key())) add(QStringLiteral("added: ") + it.key());
    return found;
}
