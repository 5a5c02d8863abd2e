#pragma once

#include "tools/snapshot/SnapshotMasks.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A canonical, deterministic picture of an installation folder, for telling whether two runs left
// the same result: every table of every database file (SQLite, read only) with its column names
// and its rows sorted, every other file by relative path, size and SHA-256, and every INI file's
// sections, keys and values besides. Masked values show as "*". Paths are relative, with "/".
class InstallationSnapshot {
public:
    struct Table {
        QStringList columns;
        // One line per row: the values in column order, tab-separated, sorted. A value is NULL, an
        // integer, a real (always with "." or an exponent), "text" (backslash escapes for \, tab,
        // CR, LF), x'hex' for a blob, or * when masked.
        QStringList rows;
        bool operator==(const Table&) const = default;
    };
    using Database = QMap<QString, Table>;  // by table name
    struct File {
        qint64 size = -1;   // -1: left out, because a masked INI key makes the bytes differ by run
        QByteArray sha256;  // hex
        bool operator==(const File&) const = default;
    };
    struct IniEntry {
        QString section;
        QString key;  // empty for a line that is no entry; the value then holds the line
        QString value;
        bool operator==(const IniEntry&) const = default;
    };

    // Takes the snapshot of the folder (a native path). Throws std::runtime_error when a file or a
    // database cannot be read.
    static InstallationSnapshot take(const QString& folder,
                                     const SnapshotMasks& masks = SnapshotMasks::defaults());
    // Reads what toText wrote; throws std::runtime_error on a malformed line.
    static InstallationSnapshot fromText(const QString& text);
    QString toText() const;

    bool operator==(const InstallationSnapshot&) const = default;

    QMap<QString, Database> databases;  // by relative path
    QMap<QString, File> files;          // every file that is no database
    QMap<QString, QList<IniEntry>> iniFiles;

    static QString escape(const QString& text);
    static QString unescape(const QString& text);
    // The values of an encoded row.
    static QStringList splitRow(const QString& row);

private:
    void addDatabase(const QString& path, const QString& relative, const SnapshotMasks& masks);
    void addFile(const QString& path, const QString& relative, const SnapshotMasks& masks);
};
