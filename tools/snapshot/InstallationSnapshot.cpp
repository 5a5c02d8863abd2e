/*
 * Reduces an installation folder to content that can be compared and stored as text. take walks
 * the folder: SQLite databases are read table by table, other files are kept as size and SHA-256,
 * and .ini files as their entries too. The masks say which files to leave out, which names to
 * replace and which values to hide. toText writes the result line by line and fromText reads it
 * back. Values are escaped before they are joined, so a raw tab or line feed in the text is a
 * separator. Failures throw std::runtime_error.
 */
#include "tools/snapshot/InstallationSnapshot.h"

#include "platform/text/Cp932.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// fromText accepts no other first line, so changing this text makes stored snapshots unreadable.
const QString kHeader = QStringLiteral("vmrconv snapshot 1");
// In a row the bare * cannot be taken for a text value, since valueText puts those in quotes.
const QString kMasked = QStringLiteral("*");

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

bool isDatabaseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + path);
    // Judged by content, whatever the file is called. The literal has 15 characters, and the size
    // of 16 takes in the zero byte that ends SQLite's header string. An empty or shorter file
    // compares unequal and counts as a plain file.
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

// The engine's tables declare its own text collation; a reader that only reads may order by bytes.
int byteCompare(void*, int leftSize, const void* left, int rightSize, const void* right) {
    const int common = std::min(leftSize, rightSize);
    // An empty text may come with a null pointer, which memcmp must not get. If the common part is
    // equal the shorter text comes first: "ab" against "abc" gives -1.
    const int order = common > 0 ? std::memcmp(left, right, std::size_t(common)) : 0;
    return order != 0 ? order : leftSize - rightSize;
}

// SQLite calls this when a statement needs a collation the connection does not have; byteCompare
// is then registered under the name asked for.
void registerMissingCollation(void*, sqlite3* db, int encoding, const char* name) {
    sqlite3_create_collation(db, name, encoding, nullptr, byteCompare);
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

StatementHandle prepare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        // After an error st is null, which sqlite3_finalize accepts.
        sqlite3_finalize(st);
        fail(QStringLiteral("cannot read: ") + QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return StatementHandle(st);
}

// Doubles the quotes inside a name, so a"b becomes "a""b" and any table name can stand in the
// statement.
QString quotedName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Seventeen significant digits tell any two different doubles apart. A whole number gets ".0", so
// the real 2 reads "2.0" and the integer 2 reads "2"; the test for "n" keeps "inf" and "nan" as
// they are.
QString realText(double value) {
    QString text = QString::number(value, 'g', 17);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n')) text += QStringLiteral(".0");
    return text;
}

// Shows the stored type along with the value: integer 1, real 1.0, text "1" and blob x'01' all
// read differently, so a value that changed its type shows up as a difference.
QString valueText(sqlite3_stmt* st, int column) {
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_NULL:
            return QStringLiteral("NULL");
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(st, column));
        case SQLITE_FLOAT:
            return realText(sqlite3_column_double(st, column));
        case SQLITE_BLOB: {
            // An empty blob comes as a null pointer with size 0 and gives x''.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, column));
            const QByteArray blob(bytes, sqlite3_column_bytes(st, column));
            return QStringLiteral("x'") + QString::fromLatin1(blob.toHex()) + QLatin1Char('\'');
        }
        default: {
            // The text is fetched before its size, so that the size counts the UTF-8 bytes;
            // passing it on keeps text after an embedded zero character.
            const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
            const QString text = QString::fromUtf8(chars, sqlite3_column_bytes(st, column));
            return QLatin1Char('"') + InstallationSnapshot::escape(text) + QLatin1Char('"');
        }
    }
}

// The underscore is a wildcard in LIKE, so it is escaped: names starting with "sqlite_", SQLite's
// own tables, are left out, but one like "sqliteX" is not.
QStringList tableNames(sqlite3* db) {
    StatementHandle st = prepare(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                                    " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    QStringList names;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
    return names;
}

InstallationSnapshot::Table readTable(sqlite3* db, const QString& name, const SnapshotMasks& masks) {
    StatementHandle st = prepare(db, QStringLiteral("SELECT * FROM ") + quotedName(name));
    InstallationSnapshot::Table table;
    const int count = sqlite3_column_count(st.get());
    std::vector<bool> masked(std::size_t(count), false);
    for (int i = 0; i < count; ++i) {
        table.columns.append(QString::fromUtf8(sqlite3_column_name(st.get(), i)));
        // The masks are asked with the plain column name, which is why the names are escaped only
        // after the rows are read.
        masked[std::size_t(i)] = masks.masksColumn(name, table.columns.back());
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        QStringList values;
        values.reserve(count);
        // A masked value is never read, so it cannot reach the snapshot.
        for (int i = 0; i < count; ++i)
            values.append(masked[std::size_t(i)] ? kMasked : valueText(st.get(), i));
        table.rows.append(values.join(u'\t'));
    }
    // The loop ends on any result other than a row. Without this check a read error midway would
    // pass as a shorter table.
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("cannot read table ") + name + QStringLiteral(": ") +
             QString::fromUtf8(sqlite3_errmsg(db)));
    // Rows are compared as a set of lines, not in storage order; equal rows stay as duplicates.
    std::sort(table.rows.begin(), table.rows.end());
    for (QString& column : table.columns) column = InstallationSnapshot::escape(column);
    return table;
}

// Feeds the file to the hash as a stream, so a large file is not held in memory whole.
QByteArray sha256Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) fail(QStringLiteral("cannot read ") + path);
    return hash.result().toHex();
}

// Splits the file into entries in file order. Blank lines are dropped, and lines before the first
// section header get an empty section. A line such as "Name = x" gives the key "Name" and the
// value " x": blanks in the value are kept, so a change in them shows.
QList<InstallationSnapshot::IniEntry> iniEntries(const QByteArray& bytes) {
    QList<InstallationSnapshot::IniEntry> entries;
    QString section;
    for (QString line : text::decodeCp932(bytes).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) continue;
        const qsizetype close = trimmed.indexOf(u']');
        if (trimmed.startsWith(u'[') && close > 0) {
            // Text after the closing bracket is ignored, and "[ Main ]" gives "Main".
            section = trimmed.mid(1, close - 1).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !trimmed.startsWith(u';'))
            entries.append({section, line.left(equals).trimmed(), line.mid(equals + 1)});
        else
            entries.append({section, QString(), line});
    }
    return entries;
}

// Splits a line of the text form at its tabs and unescapes each field.
QStringList fieldsOf(const QString& line) {
    QStringList fields = line.split(u'\t');
    for (QString& field : fields) field = InstallationSnapshot::unescape(field);
    return fields;
}

}  // namespace

InstallationSnapshot InstallationSnapshot::take(const QString& folder, const SnapshotMasks& masks) {
    const QDir root(folder);
    if (!root.exists()) fail(QStringLiteral("no folder ") + folder);
    InstallationSnapshot snapshot;
    // Hidden and system files are asked for by name, as the iterator would otherwise pass them
    // over.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // Comes before the file is opened, so an ignored file may be locked or unreadable.
        if (masks.ignoresFile(relative)) continue;
        if (isDatabaseFile(path))
            snapshot.addDatabase(path, masks.renamed(relative), masks);
        else
            snapshot.addFile(path, relative, masks);
    }
    return snapshot;
}

void InstallationSnapshot::addDatabase(const QString& path, const QString& relative,
                                       const SnapshotMasks& masks) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually hands out a connection even when opening fails, so the handle takes it before
    // the result is checked and closes it on both ways out.
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) fail(QStringLiteral("cannot open ") + path);
    // Must be set before the first statement is prepared, since reading a table may ask for the
    // collation.
    sqlite3_collation_needed(db.get(), nullptr, registerMissingCollation);
    Database& database = databases[relative];
    for (const QString& name : tableNames(db.get())) database.insert(name, readTable(db.get(), name, masks));
}

void InstallationSnapshot::addFile(const QString& path, const QString& relative, const SnapshotMasks& masks) {
    const QString name = masks.renamed(relative);
    File& file = files[name];
    file.size = QFileInfo(path).size();
    file.sha256 = sha256Of(path);
    if (!relative.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) return;
    QFile ini(path);
    if (!ini.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + path);
    QList<IniEntry> entries = iniEntries(ini.readAll());
    bool anyMasked = false;
    for (IniEntry& entry : entries) {
        // Entries with an empty key are comments or loose lines and cannot be masked.
        if (entry.key.isEmpty() || !masks.masksIniKey(relative, entry.section, entry.key)) continue;
        entry.value = kMasked;
        anyMasked = true;
    }
    // Size and hash cover the masked value as well and would still differ between two
    // installations, so they are cleared; the entries below stand for the file's content.
    if (anyMasked) file = File{};
    iniFiles.insert(name, entries);
}

// The backslash is doubled so that the escapes stay unambiguous: a tab becomes \t, while the path
// C:\temp becomes C:\\temp and does not turn into a tab when read back.
QString InstallationSnapshot::escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u'\t':
                out += QStringLiteral("\\t");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\r':
                out += QStringLiteral("\\r");
                break;
            default:
                out += c;
        }
    }
    return out;
}

QString InstallationSnapshot::unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i].unicode()) {
            case u't':
                out += u'\t';
                break;
            case u'n':
                out += u'\n';
                break;
            case u'r':
                out += u'\r';
                break;
            default:
                // Covers the doubled backslash, which gives one; an unknown escape gives its
                // second character alone.
                out += text[i];
        }
    }
    return out;
}

// The fields stay escaped, as they are in the row. Tabs inside a value were escaped before
// joining, so there is one field per column.
QStringList InstallationSnapshot::splitRow(const QString& row) {
    return row.split(u'\t');
}

// The order of lines carries the structure: a table belongs to the database line above it, a row
// to the table above it and an entry to the ini line above it.
QString InstallationSnapshot::toText() const {
    QString out = kHeader + QLatin1Char('\n');
    for (auto db = databases.cbegin(); db != databases.cend(); ++db) {
        out += QStringLiteral("database\t") + escape(db.key()) + QLatin1Char('\n');
        for (auto table = db->cbegin(); table != db->cend(); ++table) {
            out += QStringLiteral("table\t") + escape(table.key()) + QLatin1Char('\n');
            // Column names and rows were escaped by readTable; escaping them again would double
            // their backslashes.
            out += QStringLiteral("columns\t") + table->columns.join(u'\t') + QLatin1Char('\n');
            for (const QString& row : table->rows) out += QStringLiteral("row\t") + row + QLatin1Char('\n');
        }
    }
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        out += QStringLiteral("file\t%1\t%2\t%3\n")
                   .arg(escape(file.key()))
                   .arg(file->size)
                   .arg(QString::fromLatin1(file->sha256));
    for (auto ini = iniFiles.cbegin(); ini != iniFiles.cend(); ++ini) {
        out += QStringLiteral("ini\t") + escape(ini.key()) + QLatin1Char('\n');
        for (const IniEntry& entry : *ini)
            out += QStringLiteral("entry\t") + escape(entry.section) + QLatin1Char('\t') + escape(entry.key) +
                   QLatin1Char('\t') + escape(entry.value) + QLatin1Char('\n');
    }
    return out;
}

InstallationSnapshot InstallationSnapshot::fromText(const QString& text) {
    QStringList lines = text.split(u'\n');
    if (lines.isEmpty() || lines.front() != kHeader) fail(QStringLiteral("not a snapshot"));
    InstallationSnapshot snapshot;
    // These point at the element that the lines below belong to, and each is set anew when its
    // kind of heading line comes. While one is null, its dependent lines are rejected as
    // malformed.
    Database* database = nullptr;
    Table* table = nullptr;
    QList<IniEntry>* ini = nullptr;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // The line feed at the end of the text leaves an empty last piece.
        if (line.isEmpty()) continue;
        const qsizetype tab = line.indexOf(u'\t');
        const QString tag = tab < 0 ? line : line.left(tab);
        const QString rest = tab < 0 ? QString() : line.mid(tab + 1);
        if (tag == QLatin1String("database")) {
            database = &snapshot.databases[unescape(rest)];
            // A row after a new database line must not land in the last table of the one before.
            table = nullptr;
        } else if (tag == QLatin1String("table") && database) {
            table = &(*database)[unescape(rest)];
        } else if (tag == QLatin1String("columns") && table) {
            // Splitting an empty text would give one column with an empty name instead of none.
            table->columns = rest.isEmpty() ? QStringList() : rest.split(u'\t');
        } else if (tag == QLatin1String("row") && table) {
            // Kept in escaped form, the same form readTable makes, so a snapshot read back can be
            // compared with one just taken.
            table->rows.append(rest);
        } else if (tag == QLatin1String("file")) {
            const QStringList fields = fieldsOf(rest);
            if (fields.size() != 3) fail(QStringLiteral("malformed line %1").arg(n + 1));
            snapshot.files.insert(fields[0], File{fields[1].toLongLong(), fields[2].toLatin1()});
        } else if (tag == QLatin1String("ini")) {
            ini = &snapshot.iniFiles[unescape(rest)];
        } else if (tag == QLatin1String("entry") && ini) {
            const QStringList fields = rest.split(u'\t');
            // An entry without a key has an empty middle field and still counts three. The message
            // counts lines from 1, hence n + 1.
            if (fields.size() != 3) fail(QStringLiteral("malformed line %1").arg(n + 1));
            ini->append({unescape(fields[0]), unescape(fields[1]), unescape(fields[2])});
        } else {
            fail(QStringLiteral("malformed line %1").arg(n + 1));
        }
    }
    return snapshot;
}
