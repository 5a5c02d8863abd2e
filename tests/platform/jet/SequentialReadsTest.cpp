#include "platform/jet/DbEngine.h"

#include "platform/jet/DataType.h"
#include "tests/platform/jet/JetScratch.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <vector>

namespace {

constexpr int kRows = 3000;  // a few hundred pages: many blocks, and a short one at the file's end

QString nameOf(int number, char letter) {
    return QString(QLatin1Char(letter)).repeated(40) + QString::number(number).rightJustified(5, u'0');
}

// A table of many pages written by the engine, then read through a read-only open, while another
// connection may change it between walks.
class SequentialReads : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.table(QStringLiteral("物件"), {{"番号", jet::dbLong}, {"名称", jet::dbText, 60}},
                      QStringLiteral("番号"));
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("物件"));
        for (int i = 1; i <= kRows; ++i) {
            rs.AddNew();
            rs.setValue(QStringLiteral("番号"), i);
            rs.setValue(QStringLiteral("名称"), nameOf(i, 'A'));
            rs.Update();
        }
        rs.Close();
        scratch.db.Close();
    }

    static std::vector<QString> walk(jet::Database& db, const QString& sql) {
        std::vector<QString> names;
        jet::Recordset rs = db.OpenRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs.value(QStringLiteral("名称")).toString());
        rs.Close();
        return names;
    }

    // Names of the same length, so that every row stays on its page.
    void renameAllElsewhere(char letter) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(scratch.nativePath().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "UPDATE 物件 SET 名称 = ?1 || substr(名称, 41)", -1, &update, nullptr),
            SQLITE_OK);
        const QByteArray prefix = QByteArray(40, letter);
        sqlite3_bind_text(update, 1, prefix.constData(), int(prefix.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
        sqlite3_close(db);
    }

    static std::vector<QString> expected(char letter, bool descending = false) {
        std::vector<QString> names;
        for (int i = 1; i <= kRows; ++i) names.push_back(nameOf(descending ? kRows + 1 - i : i, letter));
        return names;
    }

    JetScratch scratch;
};

// Walks in file order, against it, and by key: every row read once, with its own value.
TEST_F(SequentialReads, GivesEveryRowWithItsValueWhicheverWayTheWalkGoes) {
    const struct {
        const char* sql;
        bool descending;
    } cases[] = {
        {"SELECT * FROM 物件", false},
        {"SELECT * FROM 物件 ORDER BY 番号", false},
        {"SELECT * FROM 物件 ORDER BY 番号 DESC", true},
        {"SELECT 名称 FROM 物件 WHERE 番号 > 0 ORDER BY 名称", false},
    };
    jet::Database db = jet::OpenDatabaseReadOnly(scratch.path(), scratch.connect());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(walk(db, QString::fromUtf8(c.sql)), expected('A', c.descending));
    }
    db.Close();
}

// What the read-only handle read before must not stand in for what another connection wrote since:
// after each change, the same handle looks up each row from the last (the pages a walk read last
// come first, each straight after the table's root) and walks again, and sees the change.
TEST_F(SequentialReads, SeesWhatAnotherConnectionChangedSinceItsLastRead) {
    jet::Database db = jet::OpenDatabaseReadOnly(scratch.path(), scratch.connect());
    const QString sql = QStringLiteral("SELECT * FROM 物件");
    EXPECT_EQ(walk(db, sql), expected('A'));
    for (const char letter : {'B', 'C'}) {
        SCOPED_TRACE(letter);
        renameAllElsewhere(letter);
        std::vector<QString> found;
        for (int row = kRows; row >= 1; --row) {
            const std::vector<QString> names =
                walk(db, QStringLiteral("SELECT 名称 FROM 物件 WHERE rowid = %1").arg(row));
            found.insert(found.end(), names.begin(), names.end());
        }
        EXPECT_EQ(found, expected(letter, true));
        EXPECT_EQ(walk(db, sql), expected(letter));
    }
    db.Close();
}

}  // namespace
