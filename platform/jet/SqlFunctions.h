#pragma once

#include <QString>

struct sqlite3;

namespace jet {

// The SQL functions that translated Jet statements call, registered on one SQLite connection:
// like(pattern, value) with Jet's wildcards (* ? # [a-z] [!x]) and without regard to case, which
// also serves the LIKE operator; jet_concat(...) for & (Null counts as empty, all Null gives Null);
// jet_left, jet_right, jet_mid, jet_nz; jet_now and jet_date in the stored date form; and the
// collation JETTEXT, which compares text without regard to case beyond ASCII (Ａ = ａ), as Jet does
// where SQLite's NOCASE folds only A-Z. "PRAGMA case_sensitive_like" would put SQLite's like() back.
class SqlFunctions {
public:
    // Returns false when SQLite refuses a registration.
    static bool registerAll(sqlite3* db);
    // Jet's Like for one value; throws nothing, a malformed pattern matches nothing.
    static bool likeMatches(const QString& pattern, const QString& value, bool* valid = nullptr);
};

inline bool registerFunctions(sqlite3* db) {
    return SqlFunctions::registerAll(db);
}

}  // namespace jet
