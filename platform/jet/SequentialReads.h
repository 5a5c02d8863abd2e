#pragma once

namespace jet {

// A file layer under SQLite for databases opened read-only: a walk through a table asks for its
// pages one by one, each a system call of its own; when the pages asked for move forward through
// the file, this reads a block of them at once and serves the next pages from it. What it holds is
// dropped whenever SQLite takes or gives up its lock on the file, so it never serves a page that
// another process could have changed meanwhile. Other reads, and every other file, go straight
// through to the system's own layer.
class SequentialReads {
public:
    // The layer's name for sqlite3_open_v2, registered on first use; null when it cannot be.
    static const char* vfsName();
};

}  // namespace jet
