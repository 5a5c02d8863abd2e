// Sorts and de-duplicates texts the way the renewal-fee list does (DISTINCT ... UNION over one
// column) under the engine's case-blind collation, and under a collation that decodes both texts
// into strings and compares them case-blind (the plain way, and the same order), and prints the
// ratio of their times. Usage: collation_bench [rows] [rounds]
#include "BenchSupport.h"
#include "platform/jet/SqlFunctions.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// The lengths count UTF-8 bytes and SQLite does not promise an end mark, so both go into the
// decoding. Only the sign of the result matters to SQLite.
int decodedCompare(void*, int leftBytes, const void* left, int rightBytes, const void* right) {
    const QString a = QString::fromUtf8(static_cast<const char*>(left), leftBytes);
    const QString b = QString::fromUtf8(static_cast<const char*>(right), rightBytes);
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Takes OK, DONE and ROW alike, so that one check serves opening, preparing and stepping; any
// other code prints the connection's message and ends the program with 1.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Fees as the generated installations write them (kind and a full-width number), plain ASCII
// ones, and mixed case; two tables, as the property and the unneeded-property tables.
void fill(sqlite3* db, int rows) {
    // The transaction opened here lasts until the COMMIT at the end; without it each insert would
    // be a transaction of its own.
    check(sqlite3_exec(db, "CREATE TABLE a(fee TEXT); CREATE TABLE b(fee TEXT); BEGIN", nullptr, nullptr,
                       nullptr),
          db);
    const QStringList kinds = {QStringLiteral("マンション"), QStringLiteral("アパート"),
                               QStringLiteral("倉庫"),       QStringLiteral("一戸建"),
                               QStringLiteral("Month"),      QStringLiteral("ｹ月")};
    sqlite3_stmt* insertA = nullptr;
    sqlite3_stmt* insertB = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO a VALUES(?)", -1, &insertA, nullptr), db);
    check(sqlite3_prepare_v2(db, "INSERT INTO b VALUES(?)", -1, &insertB, nullptr), db);
    for (int row = 0; row < rows; ++row) {
        // Row 10 gives "Month10", then "MONTH10" as a multiple of 5, and goes to table a. Kind,
        // number and case recur every 2910 rows, so larger runs hold many duplicates to remove.
        QString fee = kinds[row % kinds.size()] + QString::number(row % 97);
        if (row % 5 == 0) fee = fee.toUpper();
        if (row % 3 == 0) fee += QStringLiteral("ヶ月");
        const QByteArray utf8 = fee.toUtf8();
        sqlite3_stmt* insert = row % 3 == 2 ? insertB : insertA;
        sqlite3_bind_text(insert, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db);
        // A stepped statement takes no new binding until it is reset.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insertA);
    sqlite3_finalize(insertB);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// Times everything from preparing to finalizing. rowsSeen is added to, not set, so a caller that
// passes the same variable each round gets the sum over the rounds.
double distinctUnion(sqlite3* db, const char* collation, qint64& rowsSeen) {
    const QByteArray sql =
        QStringLiteral("SELECT DISTINCT fee COLLATE %1 FROM a UNION SELECT DISTINCT fee COLLATE %1 FROM b")
            .arg(QLatin1String(collation))
            .toUtf8();
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), db);
    while (sqlite3_step(st) == SQLITE_ROW) ++rowsSeen;
    sqlite3_finalize(st);
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args[1].toInt() : 100000;
    const int rounds = bench::rounds(args, 5);
    sqlite3* db = nullptr;
    check(sqlite3_open(":memory:", &db), db);
    // This and the next registration come before the rounds, as a query naming a collation that
    // the connection lacks fails to prepare.
    if (!jet::registerFunctions(db)) return 1;
    check(sqlite3_create_collation_v2(db, "DECODED", SQLITE_UTF8, nullptr, decodedCompare, nullptr), db);
    fill(db, rows);
    std::vector<double> binary;
    std::vector<double> engine;
    std::vector<double> decoded;
    qint64 engineRows = 0;
    qint64 decodedRows = 0;
    for (int round = 0; round < rounds; ++round) {
        // Counted anew each round and dropped: byte order keeps "Month" and "MONTH" apart, so this
        // count need not match the other two.
        qint64 binaryRows = 0;
        binary.push_back(distinctUnion(db, "BINARY", binaryRows));
        engine.push_back(distinctUnion(db, "JETTEXT", engineRows));
        decoded.push_back(distinctUnion(db, "DECODED", decodedRows));
    }
    sqlite3_close(db);
    const double e = bench::median(engine);
    const double d = bench::median(decoded);
    std::printf("rows %d, distinct %lld / %lld\n", rows, engineRows / rounds, decodedRows / rounds);
    std::printf("JETTEXT %.4f s, decoded strings %.4f s, ratio %.2f; byte order (floor) %.4f s\n", e, d,
                e / d, bench::median(binary));
    // Both case-blind collations must leave the same number of rows; otherwise their times are not
    // comparable and the exit code is 1.
    return engineRows == decodedRows ? 0 : 1;
}
