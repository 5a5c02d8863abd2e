#pragma once

#include <sys/stat.h>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/fs/FolderNames.h"

namespace fs {

// Recent folder listings for case-blind name lookups. A listing is trusted while the folder's
// identity and modification time are unchanged, unless the folder had changed within a second of
// its reading (a later change in the same clock tick would not show in the time). This layer's own
// changes update a listing in place, so a copy of many new files into one folder does not list
// that folder once per file. While a SoleWriter is alive, a listing or resolution checked in its
// scope is trusted without a look at the folder. PathMap owns the one instance and alone asks it.
class FolderCache {
public:
    // The entry of the folder equal to name without regard to case (the first in exact sorted
    // order among several, with a warning), or empty. isFolder, where given, tells whether the folder
    // was there to look in.
    QString caseVariant(const QString& folderNative, const QString& name, bool* isFolder = nullptr);
    // True where a listing trusted in the current SoleWriter scope has no name equal to name without
    // regard to case: then it is missing and its folder is there.
    bool lacks(const QString& folderNative, const QString& name);
    // This layer created name in the folder.
    void added(const QString& folderNative, const QString& name);
    // This layer removed or renamed something in the folder.
    void changed(const QString& folderNative);

    // A folder path given in another case, resolved earlier, while every folder whose listing chose
    // a variant for it is unchanged; empty otherwise (then the caller walks it again).
    QString resolvedFolder(const QString& givenNative);
    // What the current SoleWriter scope knows of a native path without a look at any folder: that a
    // listing trusted in it lacks the path's name, or else the nearest folder above the path resolved
    // in it (with the number of components it stands for); nothing outside a scope.
    struct InScope {
        bool lacking = false;
        QString folder;
        qsizetype depth = 0;
    };
    InScope knownInScope(const QString& nativePath);
    // Records a walk's result: listed are the folders in which a case variant was chosen.
    void rememberFolder(const QString& givenNative, const QString& resolvedNative, const QStringList& listed);
    // Records a walk's result for the current SoleWriter scope alone (nothing outside one).
    void rememberForScope(const QString& givenNative, const QString& resolvedNative);
    // The outermost SoleWriter scope ended: the listings it changed are read again at their next
    // use, so they go now rather than hold a folder of many thousand names until then.
    void scopeEnded();

private:
    struct FolderState {
        QString path;
        dev_t device = 0;
        ino_t inode = 0;
        struct timespec modified {};
    };
    struct Resolution {
        QString resolved;
        QList<FolderState> listed;
        quint64 trustedIn = 0;  // the SoleWriter scope it was checked in
    };

    struct Listing {
        dev_t device = 0;
        ino_t inode = 0;
        struct timespec modified {};
        bool racy = false;      // read too soon after a change to be trusted
        quint64 trustedIn = 0;  // the SoleWriter scope it was checked in
        // By folded name, the first of its variants in exact sorted order; the others, which few
        // names have, apart: a folder of many thousand names holds no list per name.
        FolderNames firstByFoldedName;
        QHash<QString, QStringList> moreByFoldedName;
    };

    static bool sameState(const Listing& listing, const struct stat& st);
    static void takeState(Listing& listing, const struct stat& st);
    static Listing read(const QString& folderNative, const struct stat& st);
    static void insert(Listing& listing, const QString& name);
    // The listing of the folder where trusted in the current scope, or null.
    Listing* trusted(const QString& folderNative);

    QMutex mutex_;
    QHash<QString, Listing> listings_;
    QHash<QString, Resolution> resolutions_;  // by the path as given
    QSet<QString> warned_;                    // folder and folded name, warned once
};

}  // namespace fs
