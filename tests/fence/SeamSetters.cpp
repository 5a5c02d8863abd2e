#include "tests/fence/SeamSetters.h"

#include "tests/fence/LayerFence.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Setters that replace nothing a later test would see.
const char* const kNoSeam[] = {
    // A file's own attributes.
    "fs::setLastWriteTime",
    "fs::setLastAccessTime",
    "fs::setReadOnly",
    // The program's own box and cores, put in place once at its start; the seams beside them replace
    // them for a test.
    "SetProgramMessageBox",
    "SetProgramConvertFactory",
};

}  // namespace

// Line by line, as the code base is formatted: a namespace opens with "namespace x {" and closes with
// "}  // namespace"; a class at the top level opens with "class X ... {" and closes with "};".
QStringList SeamSetters::declaredIn(const QString& headerText) {
    static const QRegularExpression opensSpace(QStringLiteral(R"re(^namespace\s+(\w+)\s*\{)re"));
    static const QRegularExpression opensType(QStringLiteral(R"re(^(?:class|struct)\s+(\w+)[^;]*\{)re"));
    static const QRegularExpression setter(
        QStringLiteral(R"re(^(\s+static\s+|)[\w:<>*& ]*?\b([Ss]et[A-Z]\w*)\s*\()re"));
    QStringList spaces;
    QString type;
    QStringList found;
    for (const QString& line : headerText.split(u'\n')) {
        if (const auto m = opensSpace.match(line); m.hasMatch()) {
            spaces << m.captured(1);
        } else if (line.startsWith(QLatin1String("}  // namespace")) && !spaces.isEmpty()) {
            spaces.removeLast();
        } else if (const auto t = opensType.match(line); t.hasMatch()) {
            type = t.captured(1);
        } else if (line.startsWith(QLatin1String("};"))) {
            type.clear();
        } else if (const auto m = setter.match(line); m.hasMatch()) {
            const bool member = !m.captured(1).isEmpty();
            if (member == type.isEmpty()) continue;  // a plain member, or static at file level
            QStringList scope = spaces;
            if (member) scope << type;
            scope << m.captured(2);
            found << scope.join(QStringLiteral("::"));
        }
    }
    return found;
}

QStringList SeamSetters::all(const QString& root) {
    QStringList found;
    QDirIterator files(root, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (LayerFence::folderOf(path.mid(root.size() + 1)).isEmpty()) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const QString& name : declaredIn(QString::fromUtf8(file.readAll())))
            if (!std::any_of(std::begin(kNoSeam), std::end(kNoSeam),
                             [&](const char* none) { return name == QLatin1String(none); }))
                found << name;
    }
    found.sort();
    return found;
}
