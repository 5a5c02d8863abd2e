#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// The outcome of one run of the conversion child: how it ended and what the wizard's result page
// said, with the child's own output for a failure message.
struct ChildRun {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;        // the signal that ended it, when it did not exit
    int resultState = -1;  // the wizard's result state; -1 when no result was written
    QString resultText;
    QString output;  // the child's stdout and stderr, last lines

    // Runs the child (VMR_INTERRUPT_CHILD, or the one the environment variable of that name gives)
    // with these arguments and waits for it.
    static ChildRun start(const QStringList& arguments, const QString& resultFile, const QString& outputFile);
    // The same child started without waiting for it: its process id, or -1 (the reason in outputFile).
    static pid_t spawn(const QStringList& arguments, const QString& resultFile, const QString& outputFile);
    // The outcome of a child that ended with this wait status.
    static ChildRun ended(int status, const QString& resultFile, const QString& outputFile);
    QString describe() const;
};
