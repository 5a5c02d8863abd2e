#include "tests/fence/LayerFence.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Deepest folders first, so that "convert/common" is found before "convert".
const struct {
    const char* folder;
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

}  // namespace

QString LayerFence::folderOf(const QString& path) {
    for (const auto& entry : kLayers) {
        const QString folder = QString::fromLatin1(entry.folder);
        if (path.startsWith(folder + u'/')) return folder;
    }
    return QString();
}

std::optional<int> LayerFence::layerOf(const QString& folder) {
    for (const auto& entry : kLayers)
        if (folder == QLatin1String(entry.folder)) return entry.layer;
    return std::nullopt;
}

bool LayerFence::allows(const QString& from, const QString& to) {
    if (from == to) return true;
    const std::optional<int> fromLayer = layerOf(from);
    const std::optional<int> toLayer = layerOf(to);
    if (!fromLayer || !toLayer) return true;
    // The console is part of the program's top layer and may use the wizard's library below it.
    if (from == QLatin1String("app/console") && to == QLatin1String("app")) return true;
    return *toLayer < *fromLayer;
}

QStringList LayerFence::includesOf(const QString& text) {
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
        const QString relative = path.mid(root.size() + 1);
        const QString from = folderOf(relative);
        if (from.isEmpty()) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << relative + QStringLiteral(": cannot be read");
            continue;
        }
        for (const QString& header : includesOf(QString::fromUtf8(file.readAll()))) {
            const QString to = folderOf(header);
            if (!to.isEmpty() && !allows(from, to)) found << relative + QStringLiteral(": ") + header;
        }
    }
    found.sort();
    return found;
}
