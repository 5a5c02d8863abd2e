#pragma once

#include <QString>
#include <QStringList>

#include <QMap>

#include <optional>

// The layer order of the source folders: a folder may include headers of its own folder and of the
// layers below it, never of a layer above it nor of a sibling folder on its own layer.
class LayerFence {
public:
    // The folder a source or header path belongs to ("dbconv/x.cpp" → "dbconv"; "convert/common/x.h"
    // → "convert/common"); empty for paths outside the fenced folders (tests, benchmarks).
    static QString folderOf(const QString& path);
    // The layer of a fenced folder; nothing for others.
    static std::optional<int> layerOf(const QString& folder);
    // Whether a file in `from` may include a header in `to`.
    static bool allows(const QString& from, const QString& to);
    // The project headers a source includes ("#include "a/b.h"").
    static QStringList includesOf(const QString& text);
    // Every include in the tree below `root` that breaks the order, as "file: header".
    static QStringList breaches(const QString& root);

    // What one folder's CMakeLists.txt declares with vmr_library: the library's name, the links it
    // passes on (LINKS) and those only its own sources use (PRIVATE).
    struct Library {
        QString name;
        QStringList links;
        QStringList privateLinks;
    };
    static std::optional<Library> libraryOf(const QString& cmakeText);
    // Whether a library in `folder` may link the outside library `link` (Qt6::Core, SQLite::SQLite3...).
    static bool allowsOutside(const QString& folder, const QString& link);
    // Every link of the fenced libraries that breaks the order, as "folder: link": a project library
    // its folder may not include, or an outside library it may not use, its own or passed on to it
    // by a library it links.
    static QStringList linkBreaches(const QMap<QString, Library>& librariesByFolder);
    static QStringList linkBreaches(const QString& root);
};
