/*
 * Starts the conversion child, waits for it and turns its end into a ChildRun. start() calls
 * spawn(), collects the wait status and passes it to ended(), which also reads the output and
 * result files; a caller that uses spawn() alone has to wait for the child itself and then call
 * ended(). Apart from the status, those two files are the only way results come back.
 */
#include "tests/interrupt/ChildRun.h"

#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A final newline leaves an empty last piece that counts as a line: with 15 asked for, 14 lines of
// text come back.
QString lastLines(const QByteArray& bytes, int count) {
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(QLatin1Char('\n'));
}

}  // namespace

pid_t ChildRun::spawn(const QStringList& arguments, const QString& resultFile, const QString& outputFile) {
    // A result left by an earlier run would otherwise be read as this child's.
    QFile::remove(resultFile);
    std::vector<QByteArray> storage;
    // Another build's child (one with a mend taken out, say) where the environment names one.
    storage.push_back(qEnvironmentVariableIsSet("VMR_INTERRUPT_CHILD") ? qgetenv("VMR_INTERRUPT_CHILD")
                                                                       : QByteArray(VMR_INTERRUPT_CHILD));
    for (const QString& argument : arguments) storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    // Pointers are taken only once storage is full, since growing it moves its elements.
    for (QByteArray& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    const QByteArray output = QFile::encodeName(outputFile);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Runs after the open, so both streams share one file and one write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started == 0) return pid;
    QFile log(outputFile);
    if (log.open(QIODevice::WriteOnly)) log.write("cannot start " + storage.front());
    return -1;
}

ChildRun ChildRun::start(const QStringList& arguments, const QString& resultFile, const QString& outputFile) {
    const pid_t pid = spawn(arguments, resultFile, outputFile);
    if (pid < 0) {
        ChildRun run;
        QFile log(outputFile);
        if (log.open(QIODevice::ReadOnly)) run.output = QString::fromUtf8(log.readAll());
        return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ended(status, resultFile, outputFile);
}

ChildRun ChildRun::ended(int status, const QString& resultFile, const QString& outputFile) {
    ChildRun run;
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    QFile log(outputFile);
    if (log.open(QIODevice::ReadOnly)) run.output = lastLines(log.readAll(), 15);
    QFile result(resultFile);
    if (result.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(result.readAll());
        // The first line is the state and the rest the text: 2, A and B on three lines give state
        // 2 and a text of A and B.
        run.resultState = text.section(QLatin1Char('\n'), 0, 0).toInt();
        run.resultText = text.section(QLatin1Char('\n'), 1);
    }
    return run;
}

QString ChildRun::describe() const {
    return QStringLiteral("exited %1 code %2 signal %3 state %4\nresult:\n%5\noutput:\n%6")
        .arg(exited)
        .arg(exitCode)
        .arg(signal)
        .arg(resultState)
        .arg(resultText, output);
}
