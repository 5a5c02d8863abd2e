/*
 * Checks the layering of the source tree in two ways, by the headers its files include and by the
 * libraries its CMake files link, and returns the breaches as sorted text. Both rest on the tables
 * below: a path is reduced to its folder, the folder to its layer, and two layers are compared.
 * The link check first reads one declaration per folder, then follows what linked libraries pass
 * on to their users. The two sides treat the unknown differently: a folder without a layer is let
 * through, while an outside library without an entry is a breach.
 */
#include "tests/fence/LayerFence.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Deepest folders first, so that "convert/common" is found before "convert".
const struct {
    const char* folder;
    // Only the order of the numbers counts. Folders with the same number are siblings and may not
    // include each other.
    int layer;
} kLayers[] = {
    {"platform/vb", 0},
    {"platform/text", 0},
    {"platform/regexp", 1},
    {"platform/fs", 1},
    {"platform/profile", 2},
    {"platform/jet", 2},
    {"platform/win", 2},
    {"services", 3},
    {"tools/mkinstall", 3},
    {"tools/snapshot", 3},
    {"db", 4},
    {"layout", 4},
    {"convert/common", 4},
    {"convert", 5},
    {"dbconv", 6},
    {"fileconv", 6},
    {"compose", 7},
    {"widgets", 8},
    {"app/main", 10},
    {"app/console", 9},
    {"app", 9},
};

// The outside libraries and the folders that may use them; "*" lets every folder.
const struct {
    const char* link;
    // Folders are compared whole, so "app" does not cover "app/console"; each needs its own entry.
    QStringList folders;
} kOutside[] = {
    {"Qt6::Core", {"*"}},
    // The desktop's services (opening a file or a page); nothing above inherits it.
    {"Qt6::Gui", {"platform/win", "widgets", "app", "app/console", "app/main"}},
    {"Qt6::Widgets", {"widgets", "app", "app/console", "app/main"}},
    {"SQLite::SQLite3", {"platform/jet", "tools/snapshot"}},
};

}  // namespace

// The first entry that fits wins, which is why the table's order matters: "app/console/x.cpp"
// meets "app/console" before "app". The added slash keeps a path such as "application/x.h" from
// counting as "app".
QString LayerFence::folderOf(const QString& path) {
    for (const auto& entry : kLayers) {
        const QString folder = QString::fromLatin1(entry.folder);
        if (path.startsWith(folder + u'/')) return folder;
    }
    return QString();
}

// Wants the exact folder name, as folderOf returns it; a longer path has no layer here.
std::optional<int> LayerFence::layerOf(const QString& folder) {
    for (const auto& entry : kLayers)
        if (folder == QLatin1String(entry.folder)) return entry.layer;
    return std::nullopt;
}

bool LayerFence::allows(const QString& from, const QString& to) {
    // Needed before the strict comparison at the end, which would refuse a folder its own headers.
    // With it, "convert" (5) may include "db" (4), but "dbconv" (6) may not include "fileconv"
    // (6).
    if (from == to) return true;
    const std::optional<int> fromLayer = layerOf(from);
    const std::optional<int> toLayer = layerOf(to);
    if (!fromLayer || !toLayer) return true;
    // The console is part of the program's top layer and may use the wizard's library below it.
    if (from == QLatin1String("app/console") && to == QLatin1String("app")) return true;
    return *toLayer < *fromLayer;
}

QStringList LayerFence::includesOf(const QString& text) {
    // MultilineOption lets ^ match at each line's start; without it only an include at the start
    // of the text would be found. The pattern wants a quote after the blanks, which leaves out
    // headers in angle brackets.
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList headers;
    for (auto match = include.globalMatch(text); match.hasNext();) headers << match.next().captured(1);
    return headers;
}

QStringList LayerFence::breaches(const QString& root) {
    QStringList found;
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Cuts one separator along with the root, so the root must come without a slash at its
        // end.
        const QString relative = path.mid(root.size() + 1);
        const QString from = folderOf(relative);
        if (from.isEmpty()) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // Listed like a breach, so that a file nobody could read does not let the check pass.
            found << relative + QStringLiteral(": cannot be read");
            continue;
        }
        for (const QString& header : includesOf(QString::fromUtf8(file.readAll()))) {
            const QString to = folderOf(header);
            if (!to.isEmpty() && !allows(from, to)) found << relative + QStringLiteral(": ") + header;
        }
    }
    // The directory walk promises no order; sorting keeps the report the same from run to run.
    found.sort();
    return found;
}

// Reads the first vmr_library call alone, its arguments up to the first closing parenthesis,
// across line ends. "vmr_library(win LINKS vb PRIVATE Qt6::Gui)" gives the name win, the link vb
// and the private link Qt6::Gui.
std::optional<LayerFence::Library> LayerFence::libraryOf(const QString& cmakeText) {
    static const QRegularExpression call(QStringLiteral(R"re(^\s*vmr_library\s*\(([^)]*)\))re"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = call.match(cmakeText);
    if (!match.hasMatch()) return std::nullopt;
    QStringList words =
        match.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty()) return std::nullopt;
    Library library{words.takeFirst(), {}, {}};
    // Points to the list that the last keyword opened. While it is null, words between the name
    // and the first keyword are dropped.
    QStringList* into = nullptr;
    for (const QString& word : words) {
        if (word == QLatin1String("LINKS"))
            into = &library.links;
        else if (word == QLatin1String("PRIVATE"))
            into = &library.privateLinks;
        else if (into)
            *into << word;
    }
    return library;
}

bool LayerFence::allowsOutside(const QString& folder, const QString& link) {
    for (const auto& entry : kOutside)
        if (link == QLatin1String(entry.link))
            return entry.folders.contains(QStringLiteral("*")) || entry.folders.contains(folder);
    return false;
}

namespace {

// The outside libraries a library uses: its own and those passed on by the project libraries it
// links, again through what they pass on.
QStringList outsideOf(const QString& folder, const QMap<QString, LayerFence::Library>& libraries,
                      const QMap<QString, QString>& folderOfName, bool own, QStringList& seen) {
    // Each folder is expanded once. This ends the recursion when libraries link in a circle, and a
    // second visit could only repeat what the first gave.
    if (seen.contains(folder)) return {};
    seen << folder;
    const LayerFence::Library library = libraries.value(folder);
    QStringList outside;
    // Private links count for the starting folder alone, as the recursion passes false. If win
    // links Qt6::Gui privately, a library that links win does not receive it.
    const QStringList links = own ? library.links + library.privateLinks : library.links;
    for (const QString& link : links) {
        if (folderOfName.contains(link))
            outside += outsideOf(folderOfName.value(link), libraries, folderOfName, false, seen);
        else
            outside << link;
    }
    return outside;
}

}  // namespace

QStringList LayerFence::linkBreaches(const QMap<QString, Library>& librariesByFolder) {
    QMap<QString, QString> folderOfName;
    // Links name libraries, while the layers belong to folders, so names are first mapped back to
    // their folders.
    for (auto it = librariesByFolder.begin(); it != librariesByFolder.end(); ++it)
        folderOfName[it->name] = it.key();
    QStringList found;
    for (auto it = librariesByFolder.begin(); it != librariesByFolder.end(); ++it) {
        const QString& from = it.key();
        for (const QString& link : it->links + it->privateLinks)
            if (folderOfName.contains(link) && !allows(from, folderOfName.value(link)))
                found << from + QStringLiteral(": ") + link;
        QStringList seen;
        QStringList outside = outsideOf(from, librariesByFolder, folderOfName, true, seen);
        // One outside library can arrive along several links but is reported once per folder.
        outside.removeDuplicates();
        for (const QString& link : outside)
            if (!allowsOutside(from, link)) found << from + QStringLiteral(": ") + link;
    }
    found.sort();
    return found;
}

QStringList LayerFence::linkBreaches(const QString& root) {
    QMap<QString, Library> libraries;
    for (const auto& entry : kLayers) {
        QFile file(root + u'/' + QString::fromLatin1(entry.folder) + QStringLiteral("/CMakeLists.txt"));
        // A folder without a readable CMakeLists.txt has no library in the map. Should another one
        // link it, the name counts as an outside library and is reported, since the table does not
        // list it.
        if (!file.open(QIODevice::ReadOnly)) continue;
        if (const std::optional<Library> library = libraryOf(QString::fromUtf8(file.readAll())))
            libraries[QString::fromLatin1(entry.folder)] = *library;
    }
    return linkBreaches(libraries);
}
