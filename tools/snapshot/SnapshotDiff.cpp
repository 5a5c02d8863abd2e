/*
 * Each pass walks the union of both sides' sorted keys, so equal input gives equal output, and
 * hands what lies on both sides to a finer comparison, from database to table to row and value.
 * Every finding goes through add into found_, which takes no more once the limit is reached; the
 * full() checks only end loops early. The helpers above the class methods name rows, files and INI
 * lines for the reader and give INI lines the keys by which they are paired.
 */
#include "tools/snapshot/SnapshotDiff.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// The keys of both maps, in order.
template <class Map>
QStringList unionKeys(const Map& before, const Map& after) {
    // A map's keys are sorted and unique, but those found only in the second map are appended at
    // the end, hence the sort: {a, c} and {b, c} give a, c, b and then a, b, c.
    QStringList keys = before.keys();
    for (const QString& key : after.keys())
        if (!before.contains(key)) keys.append(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString firstValue(const QString& row) {
    // Tabs inside a text value are escaped, so the first tab is a true separator. In a one-column
    // row indexOf gives -1, and left(-1) returns the whole row.
    return row.left(row.indexOf(u'\t'));
}

QString rowName(const QStringList& columns, const QString& row) {
    // Gives, for instance, row ID=5. The column name is unescaped for reading, while the value
    // stays encoded, so a text keeps its quotes.
    return QStringLiteral("row ") +
           (columns.isEmpty() ? QString() : InstallationSnapshot::unescape(columns[0])) + QLatin1Char('=') +
           firstValue(row);
}

QString fileText(const InstallationSnapshot::File& file) {
    if (file.size < 0) return QStringLiteral("(masked)");
    // Sixteen hex digits are enough to show; the comparison itself uses the whole hash.
    return QStringLiteral("%1 bytes %2").arg(file.size).arg(QString::fromLatin1(file.sha256.left(16)));
}

// An INI line keyed by section, key (or whole text for a line that is no entry) and occurrence.
QList<std::pair<QString, const InstallationSnapshot::IniEntry*>> keyed(
    const QList<InstallationSnapshot::IniEntry>& entries) {
    // The pointers lead into the caller's list, which must outlive the result and stay unchanged.
    QList<std::pair<QString, const InstallationSnapshot::IniEntry*>> out;
    // Counts repeats, so a key that stands twice in a section ends in 0 and then 1, and the first
    // pairs with the first, the second with the second.
    QHash<QString, int> seen;
    for (const InstallationSnapshot::IniEntry& entry : entries) {
        // The separator keeps section "ab" with key "c" apart from section "a" with key "bc". Key
        // names pair without regard to letter case, section names with it. A line that is no entry
        // is keyed by its text, so an edited one counts as one line gone and one new.
        const QString base = entry.section + QChar(0x1f) + entry.key.toLower() + QChar(0x1f) +
                             (entry.key.isEmpty() ? entry.value : QString());
        out.append({base + QChar(0x1f) + QString::number(seen[base]++), &entry});
    }
    return out;
}

QString iniName(const QString& path, const InstallationSnapshot::IniEntry& entry) {
    // One arg call with several strings fills all places in a single pass, so a "%1" within a path
    // or value is left as it is.
    return QStringLiteral("ini %1 [%2] %3")
        .arg(path, entry.section,
             entry.key.isEmpty() ? QStringLiteral("line \"%1\"").arg(entry.value) : entry.key);
}

}  // namespace

QStringList SnapshotDiff::differences(const InstallationSnapshot& before, const InstallationSnapshot& after,
                                      int limit) {
    SnapshotDiff diff(limit);
    diff.compareDatabases(before, after);
    // A changed INI value usually changes the file's hash too; going first, the line that names
    // the key is not crowded out by the limit.
    diff.compareIniFiles(before, after);
    diff.compareFiles(before, after);
    return diff.found_;
}

void SnapshotDiff::compareDatabases(const InstallationSnapshot& before, const InstallationSnapshot& after) {
    for (const QString& path : unionKeys(before.databases, after.databases)) {
        if (full()) return;
        // A database on one side only gets a single line; its tables are not listed.
        if (!after.databases.contains(path)) {
            add(QStringLiteral("database %1: only before").arg(path));
            continue;
        }
        if (!before.databases.contains(path)) {
            add(QStringLiteral("database %1: only after").arg(path));
            continue;
        }
        // operator[] on a const map returns a value, whose life these references extend. Both
        // sides hold the path here, so neither is an empty default.
        const InstallationSnapshot::Database& left = before.databases[path];
        const InstallationSnapshot::Database& right = after.databases[path];
        for (const QString& name : unionKeys(left, right)) {
            const QString where = path + QLatin1Char('/') + name;
            if (!right.contains(name))
                add(QStringLiteral("table %1: only before").arg(where));
            else if (!left.contains(name))
                add(QStringLiteral("table %1: only after").arg(where));
            else
                compareTable(where, left[name], right[name]);
        }
    }
}

void SnapshotDiff::compareTable(const QString& where, const InstallationSnapshot::Table& before,
                                const InstallationSnapshot::Table& after) {
    // Rows hold their values by position, so with other columns, or the same ones in another
    // order, comparing them would mean nothing.
    if (before.columns != after.columns) {
        add(QStringLiteral("table %1: columns %2 -> %3")
                .arg(where, before.columns.join(QLatin1Char(',')), after.columns.join(QLatin1Char(','))));
        return;
    }
    // Comes before the rows, so the change in size is told even when the limit cuts the row lines
    // short.
    if (before.rows.size() != after.rows.size())
        add(QStringLiteral("table %1: %2 rows -> %3")
                .arg(where)
                .arg(before.rows.size())
                .arg(after.rows.size()));
    compareRows(where, before.columns, before.rows, after.rows);
}

// Walks both sorted row lists; two rows that differ but share their first value are one changed
// row, named with its differing columns.
void SnapshotDiff::compareRows(const QString& where, const QStringList& columns, const QStringList& before,
                               const QStringList& after) {
    // Relies on both lists being sorted by QString's own order, the one used by < below. Rows 1/a,
    // 2/b against 1/c, 3/d: row 1 is changed, 2 is smaller than 3 and so only before, and 3 is
    // left as only after.
    qsizetype i = 0, j = 0;
    while ((i < before.size() || j < after.size()) && !full()) {
        if (i < before.size() && j < after.size() && before[i] == after[j]) {
            ++i, ++j;
        } else if (i < before.size() && j < after.size() && firstValue(before[i]) == firstValue(after[j])) {
            // Rows that share a first value pair up in order. With 1/c against 1/b, 1/c the first
            // pair is reported as a change from c to b, and the second 1/c as only after.
            const QStringList left = InstallationSnapshot::splitRow(before[i]);
            const QStringList right = InstallationSnapshot::splitRow(after[j]);
            QStringList changes;
            for (qsizetype c = 0; c < left.size() && c < right.size(); ++c)
                if (left[c] != right[c])
                    changes.append(QStringLiteral("%1 %2 -> %3")
                                       .arg(c < columns.size() ? InstallationSnapshot::unescape(columns[c])
                                                               : QString::number(c),
                                            left[c], right[c]));
            add(QStringLiteral("table %1 %2: %3")
                    .arg(where, rowName(columns, before[i]), changes.join(QStringLiteral("; "))));
            // Both sides move on, as the pair has been reported as one row.
            ++i, ++j;
        } else if (j == after.size() || (i < before.size() && before[i] < after[j])) {
            // The test for the end of after comes first, so after[j] is not read past the end; the
            // loop condition then ensures that before still has a row.
            add(QStringLiteral("table %1 %2: only before").arg(where, rowName(columns, before[i++])));
        } else {
            add(QStringLiteral("table %1 %2: only after").arg(where, rowName(columns, after[j++])));
        }
    }
}

// A changed INI file is listed here by size and hash as well as by its keys, unless both sides
// leave its bytes out.
void SnapshotDiff::compareFiles(const InstallationSnapshot& before, const InstallationSnapshot& after) {
    for (const QString& path : unionKeys(before.files, after.files)) {
        if (full()) return;
        if (!after.files.contains(path))
            add(QStringLiteral("file %1: only before").arg(path));
        else if (!before.files.contains(path))
            add(QStringLiteral("file %1: only after").arg(path));
        else if (before.files[path] != after.files[path])
            add(QStringLiteral("file %1: %2 -> %3")
                    .arg(path, fileText(before.files[path]), fileText(after.files[path])));
    }
}

void SnapshotDiff::compareIniFiles(const InstallationSnapshot& before, const InstallationSnapshot& after) {
    for (const QString& path : unionKeys(before.iniFiles, after.iniFiles)) {
        if (full()) return;
        // A file on one side only is named by the file comparison already.
        if (before.iniFiles.contains(path) && after.iniFiles.contains(path))
            compareIni(path, before.iniFiles[path], after.iniFiles[path]);
    }
}

void SnapshotDiff::compareIni(const QString& path, const QList<InstallationSnapshot::IniEntry>& before,
                              const QList<InstallationSnapshot::IniEntry>& after) {
    const auto left = keyed(before);
    const auto right = keyed(after);
    // The occurrence number makes the keys unique within one file, so no insert replaces another
    // entry.
    QHash<QString, const InstallationSnapshot::IniEntry*> rightByKey;
    for (const auto& [key, entry] : right) rightByKey.insert(key, entry);
    QSet<QString> leftKeys;
    for (const auto& [key, entry] : left) {
        leftKeys.insert(key);
        // Null when the other side lacks the key. Position plays no part: a key moved within its
        // section is no difference here.
        const InstallationSnapshot::IniEntry* other = rightByKey.value(key);
        if (!other)
            add(iniName(path, *entry) + QStringLiteral(": only before"));
        else if (other->value != entry->value)
            add(iniName(path, *entry) + QStringLiteral(": \"%1\" -> \"%2\"").arg(entry->value, other->value));
    }
    // Walks the list and not the hash, so these lines come in file order.
    for (const auto& [key, entry] : right)
        if (!leftKeys.contains(key)) add(iniName(path, *entry) + QStringLiteral(": only after"));
}
