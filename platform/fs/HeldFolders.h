#pragma once

#include <QHash>
#include <QString>

namespace fs {

// Open descriptors of the folders a SoleWriter scope copies from and into, so that each file there
// is looked up, opened, made and named relative to its folder instead of by its whole path. Held
// only while a SoleWriter is alive (whose promise that no one else changes the folders keeps a
// descriptor naming the folder its path names) and dropped when the scope ends or this layer
// removes or renames anything.
class HeldFolders {
public:
    static HeldFolders& instance();

    // The descriptor of the folder (a native path), opened now where none is held; -1 outside a
    // SoleWriter scope, where the folder cannot be opened or too many are held. It stays open until
    // drop, so a caller may hold a second one while using the first.
    int hold(const QString& folderNative);
    // The descriptor held for the folder, or -1; never opens one.
    int find(const QString& folderNative) const;
    // Closes every descriptor held.
    void drop();

private:
    HeldFolders() = default;
    ~HeldFolders();

    quint64 scope_ = 0;  // the SoleWriter scope the descriptors were opened in
    QHash<QString, int> folders_;
};

}  // namespace fs
