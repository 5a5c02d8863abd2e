// Writes and reads the same rows of a 30-column table through the engine's record sets and through
// SQLite directly, and prints the ratios (goal: within 3x each); then copies the table row by row into
// a second one, each value through a Variant and each text as SQLite holds it, and prints that ratio;
// then walks the table read-only, as an old database is read, against SQLite read-only directly;
// it opens many record sets of one row each, against SQLite preparing the same texts directly;
// last it compacts the file and prints the ratio to its floor, a plain copy of the file made durable.
// Usage: jet_bench [rows]
#include "platform/jet/DataType.h"
#include "platform/jet/Database.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Conversion.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A column of the test table. The type is one of the jet data type constants, and the place in the
// list matters too: it is the index from which the values are made.
struct Column {
    QString name;
    int type;
};

// ID (autonumber) plus 29 columns: 9 Long, 5 Double, 2 Yes/No, 3 Date/Time, 10 Text(50).
std::vector<Column> columns() {
    // The order fixes the indexes: ID 0, Num 1 to 9, Real 10 to 14, Flag 15 and 16, Day 17 to 19,
    // Text 20 to 29. The pool of values relies on the days lying below 20 and the texts filling 20
    // to 29.
    std::vector<Column> list{{QStringLiteral("ID"), jet::dbLong}};
    auto add = [&](const char* prefix, int count, int type) {
        for (int i = 1; i <= count; ++i)
            list.push_back({QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i), type});
    };
    add("Num", 9, jet::dbLong);
    add("Real", 5, jet::dbDouble);
    add("Flag", 2, jet::dbBoolean);
    add("Day", 3, jet::dbDate);
    add("Text", 10, jet::dbText);
    return list;
}

// The value of a column in a row, the same for both paths. Texts and dates come from a pool made
// before the clocks start, so that both paths time the storing rather than the making of values.
QVariant makeValue(const Column& column, int row, int index) {
    switch (column.type) {
        case jet::dbDate:
            // The index serves as the hour, so it has to stay below 24; the pool asks for dates
            // with indexes 0 to 19 only. Row 2, index 17 gives 2020-01-03 17:02:00.
            return vb::ZoneFree(QDate(2020, 1, 1).addDays(row % 2000), QTime(index, row % 60, 0));
        default:
            return QStringLiteral("物件%1-%2").arg(row).arg(index);
    }
}

// Rows from 4096 on reuse the pooled dates and texts from the start: row 4100 gets those of row 4.
// This bounds the memory whatever the row count.
constexpr int kPoolRows = 4096;

// Returns a reference into a pool that is filled whole on the first call and not changed
// afterwards, so the reference stays good. Each pooled row holds dates in slots 0 to 19 and texts
// in 20 to 29.
const QVariant& pooled(const Column& column, int row, int index) {
    static std::vector<std::vector<QVariant>> pool;
    if (pool.empty()) {
        pool.resize(kPoolRows);
        for (int r = 0; r < kPoolRows; ++r) {
            for (int i = 0; i < 30; ++i) {
                pool[r].push_back(makeValue({QString(), i < 20 ? int(jet::dbDate) : int(jet::dbText)}, r, i));
            }
        }
    }
    // With the column order above, both forms come out as the index itself: 18 % 20 = 18 for a
    // day, 20 + 23 % 10 = 23 for a text.
    return pool[row % kPoolRows][column.type == jet::dbDate ? index % 20 : 20 + index % 10];
}

// Numbers and flags are cheap enough to compute on the spot; dates and texts come from the pool.
// Row 3 gives 3 * 31 + 2 = 95 for index 2, 0.75 + 10 = 10.75 for index 10, and true for index 15,
// as 18 is even.
QVariant valueOf(const Column& column, int row, int index) {
    switch (column.type) {
        case jet::dbLong:
            return row * 31 + index;
        case jet::dbDouble:
            return row * 0.25 + index;
        case jet::dbBoolean:
            return (row + index) % 2 == 0;
        default:
            return pooled(column, row, index);
    }
}

// Builds the whole definition, fields first and then the primary key on ID, and appends it to the
// database last. It is called outside the timed functions, so making a table counts for no
// measurement.
void createEngineTable(jet::Database& db, const QString& name, const std::vector<Column>& list) {
    jet::TableDef td = db.CreateTableDef(name);
    for (const Column& c : list) {
        jet::Field f = td.CreateField(c.name, c.type, c.type == jet::dbText ? 50 : 0);
        if (c.name == QLatin1String("ID")) f.setAttributes(jet::dbAutoIncrField);
        f.setAllowZeroLength(true);
        td.AppendField(f);
    }
    jet::Index primary = td.CreateIndex(QStringLiteral("PrimaryKey"));
    primary.AppendField(primary.CreateField(QStringLiteral("ID")));
    primary.setPrimary(true);
    td.AppendIndex(primary);
    db.AppendTableDef(td);
}

// Times opening, adding, closing and the commit together. The commit belongs inside the clock
// because the SQLite side times its COMMIT too.
double engineWrite(jet::Database& db, const std::vector<Column>& list, int rows) {
    QElapsedTimer timer;
    timer.start();
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Bench"));
    for (int row = 0; row < rows; ++row) {
        rs.AddNew();
        // Starts at 1 because ID is an autonumber and is left to the engine. The SQLite side binds
        // row + 1 itself, and the read checksums agree only if both number the rows from 1.
        for (size_t i = 1; i < list.size(); ++i) rs.setValue(list[i].name, valueOf(list[i], row, int(i)));
        rs.Update();
    }
    rs.Close();
    db.Commit();
    return timer.nsecsElapsed() / 1e9;
}

// Fetches each value by column name and converts it to its own type, so the time covers the lookup
// and the Variant as well as the read. The checksum makes use of every value and is later compared
// with that of rawRead, which must add the same quantity for each type.
double engineRead(jet::Database& db, const std::vector<Column>& list, qint64& checksum) {
    QElapsedTimer timer;
    timer.start();
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Bench ORDER BY ID"));
    for (; !rs.Eof(); rs.MoveNext()) {
        for (const Column& c : list) {
            const QVariant v = rs.value(c.name);
            switch (c.type) {
                case jet::dbText:
                    checksum += v.toString().size();
                    break;
                case jet::dbDate:
                    checksum += v.toDateTime().date().day();
                    break;
                case jet::dbDouble:
                    checksum += qint64(v.toDouble());
                    break;
                default:
                    // Takes ID, the Long columns and the flags. A true Variant converts to 1,
                    // which is why rawRead counts a flag that is not zero as 1.
                    checksum += v.toLongLong();
            }
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

// Copies Bench into the table, the fields found once; a text or number goes as stored when asked to.
double engineCopy(jet::Database& db, const QString& table, bool asStored) {
    QElapsedTimer timer;
    timer.start();
    jet::Recordset from = db.OpenRecordset(QStringLiteral("SELECT * FROM Bench ORDER BY ID"));
    jet::Recordset to = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table);
    std::vector<std::pair<jet::Field, jet::Field>> fields;
    // The pairs are matched by position, which works because both tables are made from the same
    // column list. ID is skipped so that the target numbers its own rows. The fields are fetched
    // once and then read and set for each current record in turn.
    for (int i = 1; i < from.Fields().size(); ++i) fields.emplace_back(from.Fields(i), to.Fields(i));
    for (; !from.Eof(); from.MoveNext()) {
        to.AddNew();
        for (const auto& [source, target] : fields) {
            if (asStored) {
                // Goes on to the next field only if there is a stored text and the target takes
                // it. Otherwise the number is tried, and a field that offers neither goes through
                // its Variant below.
                if (const auto text = source.storedText(); text && target.setStoredText(*text)) continue;
                if (const auto number = source.storedNumber()) {
                    target.setNumber(*number);
                    continue;
                }
            }
            target.setValue(source.Value());
        }
        to.Update();
    }
    to.Close();
    db.Commit();
    return timer.nsecsElapsed() / 1e9;
}

// Ends the program with SQLite's message on an error. ROW and DONE pass as well as OK, because the
// result of a step is checked here too, and a finished INSERT reports DONE.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Walks Bench in file order through a read-only record set, as the conversion reads an old table:
// each text and number as stored.
double engineWalk(const QString& path, qint64& checksum) {
    // The sum gives the numbers read a use; it feeds only the test after the loop. Only the text
    // lengths go into the checksum that is compared.
    double numbers = 0;
    jet::Database db = jet::OpenDatabaseReadOnly(path, QStringLiteral(";pwd=pw"));
    // Starts after the database is open, as in rawWalk, so that the walks are compared without the
    // cost of opening the file.
    QElapsedTimer timer;
    timer.start();
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Bench"));
    const QList<jet::Field> fields = rs.Fields();
    for (; !rs.Eof(); rs.MoveNext()) {
        for (const jet::Field& field : fields) {
            // The length added here has to count the same units as rawWalk, which adds UTF-8
            // bytes: a text such as 物件5-20 counts 10 there, though it has 6 characters.
            if (const auto text = field.storedText())
                checksum += qint64(text->size());
            else
                numbers += field.storedNumber().value_or(0);
        }
    }
    rs.Close();
    const double seconds = timer.nsecsElapsed() / 1e9;
    db.Close();
    if (numbers < 0) std::printf("negative numbers\n");
    return seconds;
}

// The baseline: the same walk through SQLite directly, read-only, with its own file layer.
double rawWalk(const QString& file, qint64& checksum) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM Bench", -1, &select, nullptr), db);
    const int columns = sqlite3_column_count(select);
    double numbers = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // Chooses by the type of the stored value, not by the declared type of the column.
            // Nulls and blobs add nothing.
            switch (sqlite3_column_type(select, c)) {
                case SQLITE_TEXT:
                    // Called before the length is asked for, so that sqlite3_column_bytes gives
                    // the size of the UTF-8 form.
                    sqlite3_column_text(select, c);
                    // Dates are stored as text too; the record set gives only a text field's text.
                    if (std::strncmp(sqlite3_column_name(select, c), "Text", 4) == 0)
                        checksum += sqlite3_column_bytes(select, c);
                    break;
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    numbers += sqlite3_column_double(select, c);
                    break;
                default:
                    break;
            }
        }
    }
    sqlite3_finalize(select);
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    if (numbers < 0) std::printf("negative numbers\n");
    return seconds;
}

// The baseline: one transaction, one prepared INSERT, values bound straight from the same Variants.
double rawWrite(sqlite3* db, const std::vector<Column>& list, int rows) {
    QStringList defs;
    QStringList marks;
    for (const Column& c : list) {
        // A DATETIME column has numeric affinity in SQLite, but a text such as 2020-01-03 17:02:00
        // is no number and so stays text, as rawRead expects.
        const char* type = c.type == jet::dbLong || c.type == jet::dbBoolean ? "INTEGER"
                           : c.type == jet::dbDouble                         ? "DOUBLE"
                           : c.type == jet::dbDate                           ? "DATETIME"
                                                                             : "VARCHAR(50)";
        defs << c.name + QLatin1Char(' ') + QLatin1String(type);
        marks << QStringLiteral("?");
    }
    check(sqlite3_exec(db, QStringLiteral("CREATE TABLE Raw (%1)").arg(defs.join(',')).toUtf8().constData(),
                       nullptr, nullptr, nullptr),
          db);
    // Matches the primary key of the engine's table, so that both sides keep an index up to date
    // with every row and can read back in ID order by it.
    check(sqlite3_exec(db, "CREATE UNIQUE INDEX RawKey ON Raw (ID)", nullptr, nullptr, nullptr), db);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* insert = nullptr;
    const QByteArray sql = QStringLiteral("INSERT INTO Raw VALUES (%1)").arg(marks.join(',')).toUtf8();
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr), db);
    // One transaction around all rows. Without it SQLite would commit after each INSERT, and the
    // baseline would measure those commits instead of the storing.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    for (int row = 0; row < rows; ++row) {
        sqlite3_bind_int(insert, 1, row + 1);
        for (size_t i = 1; i < list.size(); ++i) {
            const QVariant v = valueOf(list[i], row, int(i));
            // Parameters are counted from 1 and the list from 0, so the column at index 1 is bound
            // at 2, after ID.
            const int at = int(i) + 1;
            switch (list[i].type) {
                case jet::dbLong:
                    sqlite3_bind_int(insert, at, v.toInt());
                    break;
                case jet::dbBoolean:
                    // True is bound as -1, the Visual Basic form of true; rawRead turns it back
                    // into 1 for the checksum.
                    sqlite3_bind_int(insert, at, v.toBool() ? -1 : 0);
                    break;
                case jet::dbDouble:
                    sqlite3_bind_double(insert, at, v.toDouble());
                    break;
                case jet::dbDate: {
                    const QDate d = v.toDateTime().date();
                    const QTime t = v.toDateTime().time();
                    char text[32];
                    const int size =
                        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(),
                                      d.day(), t.hour(), t.minute(), t.second());
                    // SQLITE_TRANSIENT makes SQLite take its own copy. The buffer is gone by the
                    // time the statement is stepped, so a mere pointer to it would dangle.
                    sqlite3_bind_text(insert, at, text, size, SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QString text = v.toString();
                    // The length is in bytes, two for each UTF-16 unit: a text of 6 units passes
                    // 12. The copy is needed here as well, since the string ends with this block.
                    sqlite3_bind_text16(insert, at, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
                }
            }
        }
        check(sqlite3_step(insert), db);
        // A statement that has been stepped must be reset before new values can be bound to it for
        // the next row.
        sqlite3_reset(insert);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(insert);
    return timer.nsecsElapsed() / 1e9;
}

// The baseline of engineRead. It builds a QString for each text and a QDateTime for each date,
// because the record set delivers such values too; reading the bare bytes would make the floor too
// low.
double rawRead(sqlite3* db, const std::vector<Column>& list, qint64& checksum) {
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM Raw ORDER BY ID", -1, &select, nullptr), db);
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (size_t i = 0; i < list.size(); ++i) {
            const int at = int(i);
            switch (list[i].type) {
                case jet::dbText: {
                    const QString text =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, at)),
                                          sqlite3_column_bytes(select, at));
                    checksum += text.size();
                    break;
                }
                case jet::dbDate: {
                    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(select, at));
                    // Reads two digits at a fixed place in the 19-character form that rawWrite
                    // stores. In 2020-01-03 17:02:00 places 0 and 2 give 20 and 20, so 20 * 100 +
                    // 20 = 2020, place 5 gives month 1 and place 8 day 3.
                    auto two = [p](int i) { return (p[i] - '0') * 10 + (p[i + 1] - '0'); };
                    const QDateTime date = vb::ZoneFree(QDate(two(0) * 100 + two(2), two(5), two(8)),
                                                        QTime(two(11), two(14), two(17)));
                    checksum += date.date().day();
                    break;
                }
                case jet::dbDouble:
                    checksum += qint64(sqlite3_column_double(select, at));
                    break;
                case jet::dbBoolean:
                    checksum += sqlite3_column_int64(select, at) != 0 ? 1 : 0;
                    break;
                default:
                    checksum += sqlite3_column_int64(select, at);
            }
        }
    }
    sqlite3_finalize(select);
    return timer.nsecsElapsed() / 1e9;
}

// Opens as a conversion does them: each text once, positioned on its first row, one value read. The
// floor prepares, steps and finalizes the same texts on SQLite directly.
constexpr int kOpens = 2000;

// The IDs run from 1 to rows and then start again, so the texts are all different only with at
// least kOpens rows. rows is the divisor and must not be zero. Field 1 is Num1: for i = 5 this
// reads ID 6, written as row 5, with the value 5 * 31 + 1 = 156.
double engineOpens(jet::Database& db, int rows, qint64& checksum) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kOpens; ++i) {
        jet::Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT * FROM Bench WHERE ID = %1").arg(1 + i % rows));
        if (!rs.Eof()) checksum += rs.Fields(1).Value().toLongLong();
    }
    return timer.nsecsElapsed() / 1e9;
}

double rawOpens(sqlite3* db, int rows, qint64& checksum) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kOpens; ++i) {
        // The text is built inside the clock, as in engineOpens, so that its cost falls on both
        // sides alike.
        const QByteArray sql = QStringLiteral("SELECT * FROM Raw WHERE ID = %1").arg(1 + i % rows).toUtf8();
        sqlite3_stmt* select = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &select, nullptr), db);
        if (sqlite3_step(select) == SQLITE_ROW) checksum += sqlite3_column_int64(select, 1);
        sqlite3_finalize(select);
    }
    return timer.nsecsElapsed() / 1e9;
}

// The floor of a compaction: the same bytes copied and synced.
double plainCopy(const QString& from, const QString& to) {
    // The target must not exist yet, since QFile::copy refuses to overwrite. The fsync is timed
    // because without it the copy might still sit in the file cache, and the floor would be that
    // of a copy not yet durable.
    QElapsedTimer timer;
    timer.start();
    if (!QFile::copy(from, to)) std::exit(1);
    const int fd = ::open(to.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) std::exit(1);
    ::close(fd);
    return timer.nsecsElapsed() / 1e9;
}

// Takes paths in the engine's Windows form, while plainCopy takes native ones. main closes the
// database first, so that the file is complete and not in use.
double engineCompact(const QString& from, const QString& to) {
    QElapsedTimer timer;
    timer.start();
    jet::CompactDatabase(from, to, QStringLiteral(";pwd=pw"));
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir dir;
    const std::vector<Column> list = columns();
    // The last column is a text, so this call reaches the pool; one for a number column would not.
    // Without it the first timed write would pay for making all 4096 pooled rows.
    valueOf(list.back(), 0, 0);  // fills the pool

    // The engine takes Windows paths, with Z: for the root of the native file system. The same
    // file is opened below under its native name by rawWalk and plainCopy.
    const QString enginePath =
        QStringLiteral("Z:") + QDir::toNativeSeparators(dir.filePath("engine.mdb")).replace('/', '\\');
    jet::Database db = jet::CreateDatabase(enginePath, QStringLiteral("pw"));
    createEngineTable(db, QStringLiteral("Bench"), list);
    const double engineWriteSeconds = engineWrite(db, list, rows);

    sqlite3* raw = nullptr;
    check(sqlite3_open(dir.filePath("raw.db").toUtf8().constData(), &raw), raw);
    const double rawWriteSeconds = rawWrite(raw, list, rows);

    qint64 engineSum = 0;
    qint64 rawSum = 0;
    const double engineReadSeconds = engineRead(db, list, engineSum);
    const double rawReadSeconds = rawRead(raw, list, rawSum);
    qint64 engineOpenSum = 0;
    qint64 rawOpenSum = 0;
    const double engineOpenSeconds = engineOpens(db, rows, engineOpenSum);
    const double rawOpenSeconds = rawOpens(raw, rows, rawOpenSum);
    // Made only after the reads and opens are timed, so that the file holds just Bench during
    // those. Both copies start from an empty table of the same shape.
    createEngineTable(db, QStringLiteral("ByValue"), list);
    createEngineTable(db, QStringLiteral("ByText"), list);
    const double byValueSeconds = engineCopy(db, QStringLiteral("ByValue"), false);
    const double byTextSeconds = engineCopy(db, QStringLiteral("ByText"), true);
    // Everything after this works on the finished file: it is opened anew read-only, copied and
    // compacted. With the copies in it, it holds three tables of the same rows, which is the size
    // that both the compaction and its floor work on.
    db.Close();
    sqlite3_close(raw);
    qint64 engineWalkSum = 0;
    qint64 rawWalkSum = 0;
    const double engineWalkSeconds = engineWalk(enginePath, engineWalkSum);
    const double rawWalkSeconds = rawWalk(dir.filePath("engine.mdb"), rawWalkSum);
    const double copySeconds = plainCopy(dir.filePath("engine.mdb"), dir.filePath("copy.mdb"));
    const double compactSeconds = engineCompact(
        enginePath, QString(enginePath).replace(QStringLiteral("engine.mdb"), QStringLiteral("compact.mdb")));

    std::printf("rows: %d, columns: %zu\n", rows, list.size());
    std::printf("write: record set %.3f s, raw SQLite %.3f s, ratio %.2f (goal <= 3)\n", engineWriteSeconds,
                rawWriteSeconds, engineWriteSeconds / rawWriteSeconds);
    std::printf("read:  record set %.3f s, raw SQLite %.3f s, ratio %.2f (goal <= 3)\n", engineReadSeconds,
                rawReadSeconds, engineReadSeconds / rawReadSeconds);
    std::printf("walk read-only: record set %.3f s, raw SQLite %.3f s, ratio %.2f\n", engineWalkSeconds,
                rawWalkSeconds, engineWalkSeconds / rawWalkSeconds);
    std::printf("open:  %d record sets %.3f s, raw SQLite %.3f s, ratio %.2f\n", kOpens, engineOpenSeconds,
                rawOpenSeconds, engineOpenSeconds / rawOpenSeconds);
    // The ratio is stored over values, so a figure below 1 means that passing texts and numbers as
    // stored is faster.
    std::printf("copy:  stored texts and numbers %.3f s, values %.3f s, ratio %.2f\n", byTextSeconds,
                byValueSeconds, byTextSeconds / byValueSeconds);
    std::printf("compact: engine %.3f s, plain copy and sync %.3f s, ratio %.2f\n", compactSeconds,
                copySeconds, compactSeconds / copySeconds);
    // Sums that differ mean that the two sides did not read the same values, so the ratio above
    // compares unequal work. This is printed only; the exit code stays 0.
    if (engineOpenSum != rawOpenSum)
        std::printf("open checksums differ: %lld and %lld\n", engineOpenSum, rawOpenSum);
    if (engineSum != rawSum) std::printf("checksums differ: %lld and %lld\n", engineSum, rawSum);
    if (engineWalkSum != rawWalkSum)
        std::printf("walk checksums differ: %lld and %lld\n", engineWalkSum, rawWalkSum);
    return 0;
}
