// What the engine keeps prepared to read its catalogue never holds the file against other handles.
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
    ~PlainHandle() { sqlite3_close(db_); }
    PlainHandle(const PlainHandle&) = delete;
    PlainHandle& operator=(const PlainHandle&) = delete;

    int run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

QStringList tableNames(const jet::Database& db) {
    QStringList names;
    for (const jet::TableDef& td : db.TableDefs()) {
        if (!(td.Attributes() & jet::dbSystemObject)) names << td.Name();
    }
    return names;
}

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
    EXPECT_EQ(writer.run("BEGIN IMMEDIATE; CREATE TABLE Other (N INTEGER); COMMIT"), SQLITE_OK);
    EXPECT_TRUE(tableNames(db).contains(QStringLiteral("Other")));
}

INSTANTIATE_TEST_SUITE_P(Jet, CatalogueReads, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
