// What the engine knows of a file's tables follows changes made by other handles and by plain
// SQLite, and what it keeps prepared to read its catalogue never holds the file against them.
// A handle keeps what it read of a table; those tests read first, then change it elsewhere.
#include "platform/jet/DataType.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "tests/platform/jet/JetScratch.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace {

// A plain SQLite handle on the scratch file that waits for no lock: a statement another connection
// left open makes its write fail at once.
class PlainHandle {
public:
    explicit PlainHandle(const QString& nativePath) {
        sqlite3_open(QFile::encodeName(nativePath).constData(), &db_);
        sqlite3_busy_timeout(db_, 0);
    }
    // A temporary, as in PlainHandle(path).run(sql), is closed at the end of its statement, so the
    // connection and its locks are gone before the engine's handle reads again.
    ~PlainHandle() { sqlite3_close(db_); }
    PlainHandle(const PlainHandle&) = delete;
    PlainHandle& operator=(const PlainHandle&) = delete;

    // sqlite3_exec runs the statements of the text in turn and stops at the first that fails,
    // whose code is returned. A script such as BEGIN IMMEDIATE; CREATE TABLE ...; COMMIT thus
    // gives SQLITE_OK only if every step went through.
    int run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

// Asks the engine for its table list anew at each call and leaves out tables with the system bit
// set. The order is the engine's own, and the tests compare it too.
QStringList tableNames(const jet::Database& db) {
    QStringList names;
    for (const jet::TableDef& td : db.TableDefs()) {
        if (!(td.Attributes() & jet::dbSystemObject)) names << td.Name();
    }
    return names;
}

struct ElsewhereCase {
    const char* name;
    std::function<void(JetScratch&)> change;
    QStringList expected;
};

const ElsewhereCase kElsewhere[] = {
    {"AnotherHandleMakesATable",
     [](JetScratch& scratch) {
         jet::Database other = jet::OpenDatabase(scratch.path());
         jet::TableDef td = other.CreateTableDef(QStringLiteral("Later"));
         td.AppendField(td.CreateField(QStringLiteral("N"), jet::dbLong));
         other.AppendTableDef(td);
         other.Close();
     },
     {"Early", "Kept", "Later"}},
    {"PlainSqliteMakesATable",
     [](JetScratch& scratch) {
         ASSERT_EQ(PlainHandle(scratch.nativePath()).run("CREATE TABLE Later (N INTEGER)"), SQLITE_OK);
     },
     {"Early", "Kept", "Later"}},
    {"PlainSqliteDropsATable",
     [](JetScratch& scratch) {
         ASSERT_EQ(PlainHandle(scratch.nativePath()).run("DROP TABLE Early"), SQLITE_OK);
     },
     {"Kept"}},
};

void PrintTo(const ElsewhereCase& c, std::ostream* out) {
    *out << c.name;
}

class TablesChangedElsewhere : public ::testing::TestWithParam<ElsewhereCase> {};

TEST_P(TablesChangedElsewhere, AreSeenByAnOpenHandle) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Early"), {{"ID", jet::dbLong}});
    scratch.table(QStringLiteral("Kept"), {{"ID", jet::dbLong}});
    // Tables still in an open transaction would be invisible to the other connection, and an open
    // write transaction here would make the plain handle's statement fail with SQLITE_BUSY.
    scratch.db.Commit();
    // This first listing makes the handle read the tables before the change, which is what puts
    // anything it keeps to the test.
    ASSERT_EQ(tableNames(scratch.db), (QStringList{"Early", "Kept"}));
    GetParam().change(scratch);
    EXPECT_EQ(tableNames(scratch.db), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Jet, TablesChangedElsewhere, ::testing::ValuesIn(kElsewhere),
                         [](const ::testing::TestParamInfo<ElsewhereCase>& info) {
                             // GoogleTest takes only letters, digits and underscores here, and no
                             // name twice, so a new case needs such a name.
                             return std::string(info.param.name);
                         });

// A table dropped by plain SQLite after the engine last made one leaves its catalogue rows behind;
// making a table of that name again must not meet them.
TEST(JetSchemaElsewhere, ATableDroppedBehindTheCatalogueCanBeMadeAgain) {
    JetScratch scratch;
    // The second T shares no field with this one: one field instead of two, size 5 instead of 20
    // and no autonumber. A leftover row met by mistake would show in the checks below.
    scratch.table(QStringLiteral("T"), {{"ID", jet::dbLong, 0, true}, {"Name", jet::dbText, 20}});
    scratch.db.Commit();
    ASSERT_EQ(PlainHandle(scratch.nativePath()).run("DROP TABLE T"), SQLITE_OK);
    EXPECT_EQ(JetScratch::errorOf([&] {
                  scratch.table(QStringLiteral("T"), {{"Code", jet::dbText, 5}});
              }),
              0);
    // Read after a reopen, so that the definition comes from the file and not from what the making
    // handle remembers.
    const jet::TableDef td = scratch.reopen().TableDefs(QStringLiteral("T"));
    ASSERT_EQ(td.Fields().size(), 1);
    EXPECT_EQ(td.Fields(QStringLiteral("Code")).Size(), 5);
    EXPECT_EQ(td.Fields(QStringLiteral("Code")).Attributes() & jet::dbAutoIncrField, 0);
}

// A table as a handle sees it: its fields (type, required) through its definition and through a
// record set, and the number a new row gets (a row begun takes its number, kept or not).
QString seen(jet::Database& db) {
    QStringList parts;
    for (const jet::Field& field : db.TableDefs(QStringLiteral("T")).Fields()) {
        parts
            << QStringLiteral("%1:%2%3").arg(field.Name()).arg(field.Type()).arg(field.Required() ? "!" : "");
    }
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    QStringList opened;
    for (const jet::Field& field : rs.Fields()) opened << field.Name();
    parts << QStringLiteral("| ") + opened.join(QLatin1Char(','));
    if (rs.Fields().size() > 0 && rs.Fields(0).Name() == QLatin1String("ID")) {
        // The number can be read as soon as the row is begun. CancelUpdate then drops the row, so
        // T keeps its rows but the number is spent, and two calls in a row give two different
        // numbers.
        rs.AddNew();
        parts << QStringLiteral("| new ID %1").arg(rs.Fields(0).Value().toLongLong());
        rs.CancelUpdate();
    }
    return parts.join(QLatin1Char(' '));
}

struct DescribedCase {
    const char* name;
    std::function<void(JetScratch&)> change;
    const char* expected;
};

void run(JetScratch& scratch, const char* sql) {
    ASSERT_EQ(PlainHandle(scratch.nativePath()).run(sql), SQLITE_OK) << sql;
}

const DescribedCase kDescribed[] = {
    {"AnotherHandleAddsAField",
     [](JetScratch& scratch) {
         jet::Database other = jet::OpenDatabase(scratch.path());
         jet::TableDef td = other.TableDefs(QStringLiteral("T"));
         td.AppendField(td.CreateField(QStringLiteral("Extra"), jet::dbLong));
         other.Close();
     },
     "ID:4 Name:10 Extra:4 | ID,Name,Extra | new ID 4"},
    {"AnotherHandleMakesAFieldRequired",
     [](JetScratch& scratch) {
         jet::Database other = jet::OpenDatabase(scratch.path());
         other.TableDefs(QStringLiteral("T")).Fields(QStringLiteral("Name")).setRequired(true);
         other.Close();
     },
     "ID:4 Name:10! | ID,Name | new ID 4"},
    {"AnotherHandleEmptiesTheTable",
     [](JetScratch& scratch) {
         jet::Database other = jet::OpenDatabase(scratch.path());
         other.Execute(QStringLiteral("DELETE FROM T"));
         // COUNTER(1, 1) restarts the numbers at 1 in steps of 1. Rows 1 and 2 are deleted first,
         // as a new row numbered 1 would otherwise meet the old one. A handle going by its own
         // count would say 4 here.
         other.Execute(QStringLiteral("ALTER TABLE T ALTER COLUMN ID COUNTER(1, 1)"));
         other.Close();
     },
     "ID:4 Name:10 | ID,Name | new ID 1"},
    {"PlainSqliteAddsAColumn",
     [](JetScratch& scratch) { run(scratch, "ALTER TABLE T ADD COLUMN Extra INTEGER"); },
     "ID:4 Name:10 Extra:4 | ID,Name,Extra | new ID 4"},
    {"PlainSqliteMakesTheTableAnew",
     [](JetScratch& scratch) { run(scratch, "DROP TABLE T; CREATE TABLE T (Code VARCHAR(5))"); },
     "Code:10 | Code"},
};

void PrintTo(const DescribedCase& c, std::ostream* out) {
    *out << c.name;
}

class TableChangedElsewhere : public ::testing::TestWithParam<DescribedCase> {};

TEST_P(TableChangedElsewhere, IsSeenByAHandleThatReadItBefore) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"ID", jet::dbLong, 0, true}, {"Name", jet::dbText, 20}},
                  QStringLiteral("ID"));
    jet::Recordset rows = scratch.db.OpenRecordset(QStringLiteral("T"));
    for (const char* name : {"a", "b"}) {
        rows.AddNew();
        rows.setValue(QStringLiteral("Name"), QString::fromLatin1(name));
        rows.Update();
    }
    rows.Close();
    scratch.db.Commit();
    // Rows a and b hold 1 and 2, so this first look takes 3 and drops it. The next look gives 4
    // unless the change reset the counter or took the ID column away.
    ASSERT_EQ(seen(scratch.db).toStdString(), "ID:4 Name:10 | ID,Name | new ID 3");
    // The look above began a row, so it is committed too before the other connection writes; the
    // plain handle would not wait for a lock.
    scratch.db.Commit();
    GetParam().change(scratch);
    EXPECT_EQ(seen(scratch.db).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Jet, TableChangedElsewhere, ::testing::ValuesIn(kDescribed),
                         [](const ::testing::TestParamInfo<DescribedCase>& info) {
                             return std::string(info.param.name);
                         });

struct ReadCase {
    const char* name;
    std::function<void(jet::Database&)> read;
};

const ReadCase kReads[] = {
    {"ListingTables", [](jet::Database& db) { (void)db.TableDefs(); }},
    {"DescribingATable", [](jet::Database& db) { (void)db.TableDefs(QStringLiteral("T")).Fields(); }},
    {"DescribingATableMadeByPlainSql",
     [](jet::Database& db) { (void)db.TableDefs(QStringLiteral("Plain")).Indexes(); }},
    {"OpeningARecordSet",
     [](jet::Database& db) { db.OpenRecordset(QStringLiteral("SELECT * FROM T")).Close(); }},
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class CatalogueReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CatalogueReads, LeaveTheFileFreeForAnotherWriter) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"ID", jet::dbLong, 0, true}, {"Name", jet::dbText, 20}},
                  QStringLiteral("ID"));
    scratch.db.Execute(QStringLiteral("CREATE TABLE Plain (N INTEGER PRIMARY KEY, Code TEXT UNIQUE)"));
    jet::Database db = scratch.reopen();
    GetParam().read(db);
    PlainHandle writer(scratch.nativePath());
    // BEGIN IMMEDIATE needs the write lock at once, and in rollback-journal mode COMMIT cannot
    // finish while another connection still has a read statement open. With a busy timeout of 0,
    // either shows as an error code here instead of a wait.
    EXPECT_EQ(writer.run("BEGIN IMMEDIATE; CREATE TABLE Other (N INTEGER); COMMIT"), SQLITE_OK);
    // The same handle must also find the table made since its read.
    EXPECT_TRUE(tableNames(db).contains(QStringLiteral("Other")));
}

INSTANTIATE_TEST_SUITE_P(Jet, CatalogueReads, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
