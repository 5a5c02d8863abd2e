#include "platform/win/SystemShell.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace win {

namespace {

// Verbs the desktop can carry out: each opens the file or folder in its associated program.
bool isOpeningVerb(const QString& verb) {
    static const QStringList verbs = {QString(), QStringLiteral("open"), QStringLiteral("edit"),
                                      QStringLiteral("explore")};
    return verbs.contains(verb.toLower());
}

StartResult failure(long number) {
    return StartResult{false, number, vb::standardDescription(number)};
}

// A program given by bare name is looked up on the search path; any other is a Windows-form path.
bool isBareName(const QString& program) {
    return !program.contains(u'\\') && !program.contains(u':');
}

}  // namespace

SystemShell::SystemShell(Opener opener)
    : opener_(opener ? std::move(opener)
                     : Opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })) {}

int SystemShell::execute(const QString& verb, const QString& path, const QString& /*parameters*/) {
    QString native;
    try {
        native = fs::toNative(path);
    } catch (const vb::VbError&) {
        return kPathNotFound;  // another drive or a network name has no place here
    }
    QFileInfo target(native);
    if (!target.exists()) return target.dir().exists() ? kFileNotFound : kPathNotFound;
    if (!isOpeningVerb(verb)) return kNoAssociation;
    return opener_(QUrl::fromLocalFile(target.absoluteFilePath())) ? kSuccess : kNoAssociation;
}

StartResult SystemShell::startDetached(const QString& program, const QStringList& arguments) {
    QString native = program;
    if (!isBareName(program)) {
        try {
            native = fs::toNative(program);
        } catch (const vb::VbError& e) {
            return failure(e.number());
        }
        QFileInfo file(native);
        if (!file.exists()) return failure(file.dir().exists() ? 53 : 76);
        if (!file.isFile() || !file.isExecutable()) return failure(70);
    }
    QProcess process;
    process.setProgram(native);
    process.setArguments(arguments);
    if (!process.startDetached()) return failure(process.error() == QProcess::FailedToStart ? 53 : 5);
    return StartResult{true, 0, QString()};
}

}  // namespace win
