#pragma once

#include <sqlite3.h>

namespace jet {

// The file of a SQLite VFS shim: SQLite's part first, then the file of the VFS below it, which every
// call the shim does not change passes on to. A shim's own file starts with one of these.
struct ForwardingFile {
    sqlite3_file base;
    sqlite3_file* below;

    static ForwardingFile* of(sqlite3_file* file) { return reinterpret_cast<ForwardingFile*>(file); }

    // Methods that pass every call on to the file below (version 3); a shim copies them and replaces
    // the calls it watches. Close is passed on too: a shim that owns more replaces it.
    static const sqlite3_io_methods& methods();
};

}  // namespace jet
