#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QString>

#include "platform/vb/VbError.h"
#include "tests/support/TempDir.h"

// A temporary tree built natively, named in Windows form for the file layer.
class FsTest : public ::testing::Test {
protected:
    // Creates a native file (and its folders) below the temporary folder.
    void make(const QString& relative, const QByteArray& bytes = "x") {
        const QString path = dir_.nativeFile(relative);
        QDir().mkpath(path.left(path.lastIndexOf('/')));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void makeFolder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(dir_.nativeFile(relative))); }
    QString win(const QString& relative) const { return dir_.windows() + relative; }
    QString nat(const QString& relative) const { return dir_.nativeFile(relative); }
    QByteArray contents(const QString& relative) const {
        QFile file(nat(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TempDir dir_;
};

// The runtime error number a call raises, or 0.
template <class Call>
long errorOf(Call call) {
    try {
        call();
    } catch (const vb::VbError& error) {
        return error.number();
    }
    return 0;
}
