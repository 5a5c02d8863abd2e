/*
 * Decides whether a folder may be written to and empties it where that is allowed. Every check
 * comes before the first deletion, so a refused folder keeps its contents.
 */
#include "tools/mkinstall/TargetFolder.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"

#include <stdexcept>

QString TargetFolder::withBackslash(const QString& folder) {
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

// The closing backslash keeps neighbours apart: "c:\data2\" does not start with "c:\data\", while
// "c:\data\x\" does.
bool TargetFolder::overlaps(const QString& a, const QString& b) {
    const QString x = withBackslash(a).toLower();
    const QString y = withBackslash(b).toLower();
    return x.startsWith(y) || y.startsWith(x);
}

QString TargetFolder::prepare(const QString& folder, const QString& marker, bool overwrite) {
    const QString root = withBackslash(folder);
    if (fs::fileExists(folder))
        throw std::runtime_error(("not a folder: " + fs::toNative(folder)).toStdString());
    if (!fs::folderExists(root)) {
        fs::createFolderPath(root);
        return root;
    }
    fs::SkippedEntries skipped;
    const QStringList files = fs::listFiles(root, &skipped);
    const QStringList folders = fs::listFolders(root, &skipped);
    // Entries the listing skipped count as content: a folder holding just those is not empty, and
    // overwrite does not clear it either.
    if (files.isEmpty() && folders.isEmpty() && skipped.empty()) return root;
    if (!overwrite)
        throw std::runtime_error(
            ("folder is not empty (use --overwrite to replace an installation made before): " +
             fs::toNative(root))
                .toStdString());
    // Without the marker the folder may hold someone's own files, so overwrite alone is not
    // enough.
    if (!fs::fileExists(root + marker) || !skipped.empty())
        throw std::runtime_error(
            ("folder holds no generated installation, not overwritten: " + fs::toNative(root)).toStdString());
    for (const QString& name : files) fs::deleteFile(root + name);
    for (const QString& name : folders) fs::deleteFolder(root + name);
    return root;
}
