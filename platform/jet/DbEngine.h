#pragma once

#include "platform/jet/Database.h"

#include <QString>

namespace jet {

// The engine's entry points. Paths are Windows-form ("Z:\srv\new\db\C7VmrDB.mdb"); connect texts
// are Jet's (";pwd=secret"; ";pwd=" with nothing behind it means no password).

// Opens shared, for reading and writing. 3024 when the file is missing, 3031 on a wrong password,
// 3343 when it is no database.
Database OpenDatabase(const QString& path, const QString& connect = QString());

// Opens a database that must stay as it is (the old installation's): nothing is written to the file
// or beside it, whatever state it is in, and every write raises 3027. Raises as OpenDatabase, and
// 3043 when a file that SQLite would have to change to read cannot be copied aside to be read.
Database OpenDatabaseReadOnly(const QString& path, const QString& connect = QString());

// Creates a new empty database (3204 when the file exists) and returns it open.
Database CreateDatabase(const QString& path, const QString& password = QString());

// Writes a compacted copy of the source to the target, which must not exist (3204). Rows that
// handles of this process hold uncommitted on the source are committed first.
void CompactDatabase(const QString& source, const QString& target, const QString& connect = QString());

// True when the database holds pages with nothing on them, which compaction gives back; without any,
// a compacted copy would be the same bytes. Opens like OpenDatabase (3024, 3031, 3343).
bool HasFreeSpace(const QString& path, const QString& connect = QString());

}  // namespace jet
