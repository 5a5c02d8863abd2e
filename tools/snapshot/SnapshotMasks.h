#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What a snapshot leaves out or blanks because it differs from run to run without being a
// different result: columns and INI keys filled from the clock, files whose content is a record of
// the run itself, and parts of file names made from the clock.
struct SnapshotMasks {
    // A table matches by its whole name, or by its name followed by up to three digits (the
    // per-branch tables); letter case is ignored, as the engine ignores it.
    struct Column {
        QString table;
        QString column;
    };
    // A file matches by a wildcard over its name, or over its relative path when the pattern holds "/".
    struct IniKey {
        QString file;
        QString section;
        QString key;
    };
    struct Rename {
        QRegularExpression pattern;
        QString replacement;
    };

    QList<Column> columns;
    QList<IniKey> iniKeys;
    QStringList ignoredFiles;  // wildcards, matched as for IniKey::file
    QList<Rename> renames;     // applied to every relative path

    // The conversion's own: the property tables' 編集日 and the building master's 更新日時 it stamps,
    // the engine's password salt and hash (salted anew by each compaction), the run's log files and
    // the time stamp in the names of the database backups.
    static SnapshotMasks defaults();
    static SnapshotMasks none() { return {}; }

    bool masksColumn(const QString& table, const QString& column) const;
    bool masksIniKey(const QString& relativePath, const QString& section, const QString& key) const;
    bool ignoresFile(const QString& relativePath) const;
    QString renamed(const QString& relativePath) const;

    static bool fileMatches(const QString& wildcard, const QString& relativePath);
};
