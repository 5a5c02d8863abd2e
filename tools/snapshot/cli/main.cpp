// snapshot FOLDER [OUT]: writes the canonical snapshot of an installation folder (default masks).
// snapshot --diff BEFORE AFTER [LIMIT]: compares two written snapshots; exit 0 when they agree.
#include "tools/snapshot/InstallationSnapshot.h"
#include "tools/snapshot/SnapshotDiff.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <stdexcept>

namespace {

QString readText(const QString& path) {
    QFile file(path);
    // Caught in main, which prints the message and returns 2.
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

int diff(const QStringList& arguments) {
    // main has checked that both paths are there; only the limit may be missing. Index 0 holds
    // --diff itself.
    const int limit = arguments.size() > 3 ? arguments[3].toInt() : 20;
    const QStringList found =
        SnapshotDiff::differences(InstallationSnapshot::fromText(readText(arguments[1])),
                                  InstallationSnapshot::fromText(readText(arguments[2])), limit);
    for (const QString& line : found) std::printf("%s\n", line.toUtf8().constData());
    if (found.isEmpty()) std::printf("same\n");
    // 1 means a difference only: an unreadable or malformed snapshot throws and ends as 2.
    return found.isEmpty() ? 0 : 1;
}

int take(const QStringList& arguments) {
    // The text is complete before the output is opened, since opening truncates: a folder that
    // cannot be read leaves an earlier OUT file as it was.
    const QByteArray text = InstallationSnapshot::take(arguments[0]).toText().toUtf8();
    if (arguments.size() < 2) {
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
        return 0;
    }
    QFile file(arguments[1]);
    // A short write counts as a failure too, not just an error return.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write " + arguments[1].toStdString());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    try {
        if (arguments.size() >= 3 && arguments[0] == QLatin1String("--diff")) return diff(arguments);
        // The "--" test sends an incomplete --diff or an unknown option to the usage text instead
        // of taking it for a folder.
        if (!arguments.isEmpty() && !arguments[0].startsWith(QLatin1String("--"))) return take(arguments);
        std::fputs("usage: snapshot FOLDER [OUT]\n       snapshot --diff BEFORE AFTER [LIMIT]\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "snapshot: %s\n", e.what());
    }
    // Reached after the usage text and after an exception.
    return 2;
}
