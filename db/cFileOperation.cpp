/*
 * Finds the first file that matches the wildcard path held in filePath_ and touches a file's write
 * time; a VbError in either becomes an empty name or an untouched file.
 */
#include "db/cFileOperation.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QDateTime>

QString cFileOperation::Find() const {
    const int cut = vb::InStrRev(filePath_, QStringLiteral("\\"));
    // Without a backslash there is no folder to search.
    if (cut == 0) return QString();
    try {
        const QStringList names = fs::findFiles(vb::Left(filePath_, cut), vb::Mid(filePath_, cut + 1));
        return names.isEmpty() ? QString() : names.first();
    } catch (const vb::VbError&) {
        return QString();
    }
}

void cFileOperation::TimeStumpChange() const {
    try {
        if (fs::fileExists(filePath_) && !fs::isReadOnly(filePath_)) {
            fs::setLastWriteTime(filePath_, QDateTime::currentDateTime());
        }
    } catch (const vb::VbError&) {
        // Opening for writing failed: the original leaves such a file alone.
    }
}
