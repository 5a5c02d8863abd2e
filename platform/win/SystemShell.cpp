#include "platform/win/SystemShell.h"

#include "platform/vb/VbError.h"
#include "platform/win/PathForm.h"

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
QString programPath(const QString& program) {
    return program.contains(u'\\') || program.contains(u':') ? nativeForm(program) : program;
}

}  // namespace

SystemShell::SystemShell(Opener opener)
    : opener_(opener ? std::move(opener)
                     : Opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })) {}

int SystemShell::execute(const QString& verb, const QString& path, const QString& /*parameters*/) {
    QFileInfo target(nativeForm(path));
    if (!target.exists()) return target.dir().exists() ? kFileNotFound : kPathNotFound;
    if (!isOpeningVerb(verb)) return kNoAssociation;
    return opener_(QUrl::fromLocalFile(target.absoluteFilePath())) ? kSuccess : kNoAssociation;
}

StartResult SystemShell::startDetached(const QString& program, const QStringList& arguments) {
    const QString native = programPath(program);
    if (native.contains(u'/')) {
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
