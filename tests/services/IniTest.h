/*
 * Lets tests address one temporary folder by Windows path for the code under test and by native
 * path for the fixture's own file access. A file that cannot be opened reads as "<missing>", so a
 * comparison fails visibly.
 */
#pragma once

#include "platform/text/Cp932.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QFile>

// A temporary folder with INI files written and read as CP932 bytes.
class IniTest : public ::testing::Test {
protected:
    QString win(const QString& name) const { return dir_.windows() + name; }
    void write(const QString& name, const QString& text) {
        QFile file(dir_.nativeFile(name));
        // A failed ASSERT leaves this helper, not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text::encodeCp932(text));
    }
    QString read(const QString& name) const {
        QFile file(dir_.nativeFile(name));
        return file.open(QIODevice::ReadOnly) ? text::decodeCp932(file.readAll()) : QString("<missing>");
    }
    bool exists(const QString& name) const { return QFile::exists(dir_.nativeFile(name)); }

    TempDir dir_;
};
