#include "platform/jet/Recordset.h"

#include "platform/jet/DataType.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>

namespace {

class JetAutoNumber : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.table(QStringLiteral("T"), {{"ID", jet::dbLong, 0, true}, {"Name", jet::dbText, 20}},
                      QStringLiteral("ID"));
    }

    // Adds a row; an explicit id when given, as a Variant or as a number. Returns the id the row got.
    int add(const QVariant& explicitId = QVariant(), bool asNumber = false) {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
        rs.AddNew();
        if (explicitId.isValid() && asNumber)
            rs.Fields(QStringLiteral("ID")).setNumber(explicitId.toDouble());
        if (explicitId.isValid() && !asNumber) rs.setValue(QStringLiteral("ID"), explicitId);
        const int id = rs.value(QStringLiteral("ID")).toInt();
        rs.Update();
        return id;
    }

    JetScratch scratch;
};

TEST_F(JetAutoNumber, TheIdIsThereAtAddNewAndStaysAtUpdate) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs.AddNew();
    EXPECT_EQ(rs.value(QStringLiteral("ID")), QVariant(1));
    rs.setValue(QStringLiteral("Name"), QStringLiteral("a"));
    rs.Update();
    rs.AddNew();
    EXPECT_EQ(rs.value(QStringLiteral("id")), QVariant(2));
    rs.Update();
    jet::Recordset back = scratch.db.OpenRecordset(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    EXPECT_EQ(back.value(QStringLiteral("ID")), QVariant(1));
    back.MoveNext();
    EXPECT_EQ(back.value(QStringLiteral("ID")), QVariant(2));
}

TEST_F(JetAutoNumber, CountersFollowSeedsExplicitIdsAndTheLargestValue) {
    struct Step {
        // "add", "add N" (explicit id), "number N" (explicit id stored as a number), "seed N",
        // "delete". An id handed out at AddNew is used up even when the row then takes an explicit
        // id; deleting rows does not lower the counter.
        const char* action;
        int expected;  // the id of an added row
    };
    const Step steps[] = {
        {"add", 1},    {"add 10", 10},    {"add", 11},  {"seed 100", 0}, {"add", 100},
        {"add", 101},  {"seed 50", 0},    {"add", 102}, {"add 7", 7},    {"add", 104},
        {"delete", 0}, {"seed 1", 0},     {"add", 1},   {"add", 2},      {"delete", 0},
        {"add", 3},    {"number 40", 40}, {"add", 41},  {"number 8", 8}, {"add", 43},
    };
    for (const Step& step : steps) {
        const QString action = QString::fromUtf8(step.action);
        SCOPED_TRACE(action.toStdString());
        if (action.startsWith(QLatin1String("seed"))) {
            scratch.db.Execute(
                QStringLiteral("ALTER TABLE T ALTER COLUMN ID COUNTER(%1, 1)").arg(action.mid(5)));
        } else if (action == QLatin1String("delete")) {
            scratch.db.Execute(QStringLiteral("DELETE FROM T"));
        } else if (action == QLatin1String("add")) {
            EXPECT_EQ(add(), step.expected);
        } else if (action.startsWith(QLatin1String("number"))) {
            EXPECT_EQ(add(action.mid(7).toInt(), true), step.expected);
        } else {
            EXPECT_EQ(add(action.mid(4).toInt()), step.expected);
        }
    }
}

TEST_F(JetAutoNumber, TheCounterSurvivesAReopenAndACancelledRow) {
    add();
    add();
    {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
        rs.AddNew();
        EXPECT_EQ(rs.value(QStringLiteral("ID")), QVariant(3));
        rs.CancelUpdate();
    }
    scratch.db.Execute(QStringLiteral("DELETE FROM T WHERE ID = 2"));
    scratch.reopen();
    EXPECT_EQ(add(), 4);
}

TEST_F(JetAutoNumber, ATableMadeAnewStartsAtOne) {
    add();
    add();
    scratch.db.Execute(QStringLiteral("DROP TABLE T"));
    scratch.table(QStringLiteral("T"), {{"ID", jet::dbLong, 0, true}}, QStringLiteral("ID"));
    EXPECT_EQ(add(), 1);
}

TEST_F(JetAutoNumber, ASeedOnAMissingColumnFails) {
    try {
        scratch.db.Execute(QStringLiteral("ALTER TABLE T ALTER COLUMN Nope COUNTER(1, 1)"));
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 3265);
    }
}

TEST_F(JetAutoNumber, AnAutonumberCannotBeEdited) {
    add();
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs.Edit();
    try {
        rs.setValue(QStringLiteral("ID"), 5);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 3164);
    }
}

// A counter the catalogue cannot give (its column gone from a damaged file) fails the first new row
// of a record set, and every one after it alike: the row is never half prepared.
TEST_F(JetAutoNumber, ACounterThatCannotBeReadFailsEveryNewRow) {
    scratch.db.Close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(scratch.nativePath()).constData(), &raw), SQLITE_OK);
    const int renamed =
        sqlite3_exec(raw, "ALTER TABLE MSysJetColumns RENAME COLUMN next_value TO next_value_lost", nullptr,
                     nullptr, nullptr);
    sqlite3_close(raw);
    ASSERT_EQ(renamed, SQLITE_OK);
    scratch.db = jet::OpenDatabase(scratch.path(), scratch.connect());
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_THROW(rs.AddNew(), vb::VbError) << "attempt " << attempt;
    }
    rs.Close();
}

}  // namespace
