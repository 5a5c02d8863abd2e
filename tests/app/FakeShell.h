/*
 * Stands in for the shell: both calls append to a list and return a result the test can preset, so
 * no process is started.
 */
#pragma once

#include "platform/win/IShell.h"

#include <QList>

// Records what would have been opened or started.
class FakeShell : public win::IShell {
public:
    struct Call {
        QString what;
        QStringList arguments;
    };

    int execute(const QString& verb, const QString& path, const QString& parameters) override {
        // The path is stored first, then verb and parameters as its arguments, unlike the order
        // they came in.
        executed.append({path, {verb, parameters}});
        return executeResult;
    }
    win::StartResult startDetached(const QString& program, const QStringList& arguments) override {
        started.append({program, arguments});
        return startResult;
    }

    int executeResult = kSuccess;
    win::StartResult startResult{true, 0, {}};
    QList<Call> executed;
    QList<Call> started;
};
