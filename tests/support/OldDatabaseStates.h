#pragma once

// States an old installation's database can be found in that a read-write open would change: the
// tests put a database made by the engine into one of them and check that reading it leaves the
// file, and its folder, byte for byte as they were. Header-only; the test links SQLite (through jet).

#include <sqlite3.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>

namespace oldstates {

enum class State {
    Empty,             // a file of 0 bytes
    WithoutCatalogue,  // the engine's catalogue tables dropped
    WalMode,           // in WAL mode, its log taken in and gone
    WalLog,            // in WAL mode, with a log beside it that holds committed rows (two rows added)
    HotJournal,        // a writer died mid-transaction: a journal beside it that SQLite rolls back
};

struct Case {
    const char* name;
    State state;
    int rowsAdded;  // rows of the first table that only the log holds
};

inline void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

inline const Case kCases[] = {
    {"Empty", State::Empty, 0},           {"WithoutCatalogue", State::WithoutCatalogue, 0},
    {"WalMode", State::WalMode, 0},       {"WalLog", State::WalLog, 2},
    {"HotJournal", State::HotJournal, 0},
};

inline bool run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

inline sqlite3* openFile(const QString& nativePath) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(nativePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

// Copies the file and the files SQLite keeps beside it while the handle is still open, so that the
// copies hold what a process killed at this moment would leave.
inline bool snapshot(const QString& from, const QString& to) {
    for (const char* side : {"", "-journal", "-wal"}) {
        QFile::remove(to + QLatin1String(side));
        if (QFile::exists(from + QLatin1String(side)) &&
            !QFile::copy(from + QLatin1String(side), to + QLatin1String(side)))
            return false;
    }
    return true;
}

inline bool takeOver(const QString& copy, const QString& target) {
    for (const char* side : {"", "-journal", "-wal"}) {
        QFile::remove(target + QLatin1String(side));
        if (QFile::exists(copy + QLatin1String(side)) &&
            !QFile::rename(copy + QLatin1String(side), target + QLatin1String(side)))
            return false;
    }
    return true;
}

// Adds `rows` rows to the first table the file holds (SQLite's own order), giving the values SQLite
// derives; a table with a NOT NULL column without default would refuse them, which the engine never
// makes.
inline bool addRows(sqlite3* db, int rows) {
    sqlite3_stmt* first = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'MSysJet%'"
                       " AND name NOT LIKE 'sqlite%' ORDER BY rowid LIMIT 1",
                       -1, &first, nullptr);
    const bool found = sqlite3_step(first) == SQLITE_ROW;
    const QByteArray table =
        found ? QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(first, 0))) : QByteArray();
    sqlite3_finalize(first);
    if (!found) return false;
    const QByteArray sql = "INSERT INTO \"" + table + "\" DEFAULT VALUES";
    for (int i = 0; i < rows; ++i)
        if (!run(db, sql.constData())) return false;
    return true;
}

// Puts the database at the native path (made by the engine, closed) into the state.
inline bool put(const QString& nativePath, State state) {
    if (state == State::Empty) {
        QFile file(nativePath);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    sqlite3* db = openFile(nativePath);
    bool done = false;
    const QString aside = nativePath + QStringLiteral(".aside");
    switch (state) {
        case State::WithoutCatalogue:
            done = run(db,
                       "DROP TABLE MSysJetTables; DROP TABLE MSysJetColumns; DROP TABLE MSysJetProperties;"
                       " DROP TABLE MSysJetIndexes; DROP TABLE MSysJetDatabase;");
            break;
        case State::WalMode:
            done = run(db, "PRAGMA journal_mode=WAL; CREATE TABLE scratch(x); DROP TABLE scratch;");
            break;
        case State::WalLog:
            done = run(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;") && addRows(db, 2) &&
                   snapshot(nativePath, aside);
            break;
        case State::HotJournal:
            // Enough pages for the small cache to spill into the file before the commit.
            done = run(db, "PRAGMA cache_size=1; BEGIN; CREATE TABLE scratch(x);") &&
                   run(db,
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                       " INSERT INTO scratch SELECT randomblob(300) FROM n") &&
                   QFile::exists(nativePath + QStringLiteral("-journal")) && snapshot(nativePath, aside);
            run(db, "ROLLBACK");
            break;
        case State::Empty:
            break;
    }
    sqlite3_close(db);
    if (done && (state == State::WalLog || state == State::HotJournal)) done = takeOver(aside, nativePath);
    return done;
}

// Every file of the folder (not below it) with the hash of its bytes.
inline QMap<QString, QByteArray> folderRecord(const QString& nativeFolder) {
    QMap<QString, QByteArray> record;
    const QDir folder(nativeFolder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(folder.filePath(name));
        QByteArray hash;
        if (file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        record.insert(name, hash.toHex());
    }
    return record;
}

// What changed in the folder between two records, one line per file.
inline QStringList changes(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after) {
    QStringList lines;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            lines << QStringLiteral("gone: ") + it.key();
        else if (after.value(it.key()) != it.value())
            lines << QStringLiteral("changed: ") + it.key();
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key())) lines << QStringLiteral("added: ") + it.key();
    return lines;
}

}  // namespace oldstates
