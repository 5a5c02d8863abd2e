#pragma once

#include "platform/jet/Database.h"
#include "tests/fileconv/FileCoreFixture.h"

#include <QString>
#include <QStringList>

// The file core fixture with the old and new main databases made from the schema, handed to the
// core with its property-list query, and small INI helpers.
class SettingsFileFixture : public FileCoreFixture {
protected:
    SettingsFileFixture();

    // An INI file from lines joined by CR LF, in the system code page; listed as scanned when old.
    QString addOldIni(const QString& relative, const QStringList& lines);
    QString addNewIni(const QString& relative, const QStringList& lines);
    static void writeIni(const QString& path, const QStringList& lines);
    static QString value(const QString& file, const QString& section, const QString& key);
    // The section's lines "key=value" in file order.
    static QStringList section(const QString& file, const QString& section);
    static QByteArray bytes(const QString& path);

    jet::Database oldDb_;
    jet::Database newDb_;
};
