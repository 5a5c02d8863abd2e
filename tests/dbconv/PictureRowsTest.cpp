#include "dbconv/PictureRows.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Variant.h"
#include "tests/db/PrintQString.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

namespace {

class PictureRowsTest : public ::testing::Test {
public:
    void SetUp() override {
        path_ = temp_.windows() + "pictures.mdb";
        db_ = jet::CreateDatabase(path_);
        makeTable(db_);
        db_.Execute("CREATE TABLE T_取扱物件 (物件番号 LONG, 画像有無コード TEXT(29))");
    }
    static void makeTable(jet::Database& db) {
        db.Execute("CREATE TABLE 画像マスタ (物件番号 DOUBLE, 種類 LONG, 表示順 DOUBLE, 画像公開 LONG)");
    }
    static void add(jet::Database& db, const QVariant& property, const QVariant& kind, const QVariant& order,
                    const QVariant& published = 1) {
        jet::Recordset rs = db.OpenRecordset("SELECT * FROM 画像マスタ");
        rs.AddNew();
        rs.setValue("物件番号", property);
        rs.setValue("種類", kind);
        rs.setValue("表示順", order);
        rs.setValue("画像公開", published);
        rs.Update();
        rs.Close();
    }
    // "kind/order/published" of each picture of the property.
    static QStringList read(PictureRows& rows, qint64 property) {
        QStringList result;
        for (const PictureRows::Picture& p : rows.of(property))
            result << QStringLiteral("%1/%2/%3").arg(p.kind()).arg(p.order()).arg(p.published());
        return result;
    }
    // The pictures of the property, seen by a new loop.
    QStringList loop(qint64 property) {
        rows_.begin(db_);
        return read(rows_, property);
    }

    TempDir temp_;
    QString path_;
    jet::Database db_;
    PictureRows rows_;
};

// By property, then by kind and display order; a property number no lookup can meet is left out.
TEST_F(PictureRowsTest, GroupsPicturesByPropertyInKindAndOrder) {
    add(db_, 2, 2, 3);
    add(db_, 1, 5, 1, 0);
    add(db_, 2, 1, 7);
    add(db_, 2, 2, 1);
    add(db_, 2.5, 1, 1);
    add(db_, vb::Null(), 1, 1);
    add(db_, 3.0, 2, 1, vb::Null());
    EXPECT_EQ(loop(2), QStringList({"1/7/1", "2/1/1", "2/3/1"}));
    EXPECT_EQ(read(rows_, 1), QStringList({"5/1/0"}));
    EXPECT_EQ(read(rows_, 3), QStringList({"2/1/0"}));
    EXPECT_TRUE(read(rows_, 4).isEmpty());
    EXPECT_TRUE(read(rows_, 0).isEmpty());
}

// A number reads as its text shows it, to 15 digits: 3.4999999999999996 shows as 3.5, an even
// half, and rounds up to 4; an order stored as text reads as far as it holds a number.
TEST_F(PictureRowsTest, NumbersReadAsTheirTextShowsThem) {
    add(db_, 1, 2, 3.4999999999999996, 1.5);
    add(db_, 2, 1.0, 2.5, 2.5);
    rows_.begin(db_);
    EXPECT_EQ(read(rows_, 1), QStringList({"2/4/2"}));
    EXPECT_EQ(read(rows_, 2), QStringList({"1/2/2"}));
}

// A value too large for its number raises where it is read, not for the row's other values, and
// not while the table is read.
TEST_F(PictureRowsTest, AnUnreadableValueRaisesWhereItIsRead) {
    add(db_, 1, 40000, 2147483648.0, 1);
    add(db_, 2, 2, 1, 1);
    rows_.begin(db_);
    const auto pictures = rows_.of(1);
    ASSERT_EQ(pictures.size(), 1u);
    const auto errorOf = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const vb::VbError& error) {
            return error.number();
        }
        return 0L;
    };
    EXPECT_EQ(errorOf([&] { (void)pictures[0].kind(); }), 6);
    EXPECT_EQ(errorOf([&] { (void)pictures[0].order(); }), 6);
    EXPECT_EQ(pictures[0].published(), 1);
    EXPECT_EQ(read(rows_, 2), QStringList({"2/1/1"}));
}

// A table that cannot be read raises at every lookup of the loop; the next loop reads it again.
TEST_F(PictureRowsTest, AFailedReadRaisesInItsLoopOnly) {
    db_.Execute("DROP TABLE 画像マスタ");
    rows_.begin(db_);
    for (qint64 property : {1, 2}) EXPECT_THROW(rows_.of(property), vb::VbError);
    makeTable(db_);
    add(db_, 1, 2, 1);
    EXPECT_EQ(loop(1), QStringList({"2/1/1"}));
}

// Rows kept from an earlier loop never hide a change of the file made since, by any path.
struct Change {
    const char* name;
    std::function<void(PictureRowsTest&, jet::Database&)> make;
};

class PictureRowsChangeTest : public PictureRowsTest, public ::testing::WithParamInterface<Change> {};

TEST_P(PictureRowsChangeTest, ALaterLoopSeesTheChange) {
    add(db_, 1, 2, 1);
    add(db_, 1, 2, 2);
    EXPECT_EQ(loop(1), QStringList({"2/1/1", "2/2/1"}));
    GetParam().make(*this, db_);
    EXPECT_EQ(loop(1), QStringList({"1/4/1", "2/1/1"}));
}

const Change kChanges[] = {
    {"RowsWrittenThroughARecordset",
     [](PictureRowsTest&, jet::Database& db) {
         jet::Recordset rs = db.OpenRecordset("SELECT * FROM 画像マスタ WHERE 表示順=2");
         rs.Delete();
         rs.Close();
         PictureRowsTest::add(db, 1, 1, 4);
     }},
    {"RowsWrittenBySql",
     [](PictureRowsTest&, jet::Database& db) {
         db.Execute("UPDATE 画像マスタ SET 種類=1, 表示順=4 WHERE 表示順=2");
     }},
    {"TableMadeAnew",
     [](PictureRowsTest&, jet::Database& db) {
         db.Execute("DROP TABLE 画像マスタ");
         PictureRowsTest::makeTable(db);
         PictureRowsTest::add(db, 1, 2, 1);
         PictureRowsTest::add(db, 1, 1, 4);
     }},
    {"CommitOfAnotherConnection",
     [](PictureRowsTest& test, jet::Database&) {
         jet::Database other = jet::OpenDatabase(test.path_);
         other.Execute("DELETE FROM 画像マスタ WHERE 表示順=2");
         PictureRowsTest::add(other, 1, 1, 4);
         other.Close();
     }},
    {"FileReplacedAndOpenedAgain",
     [](PictureRowsTest& test, jet::Database& db) {
         db.Close();
         jet::Database other = jet::CreateDatabase(test.temp_.windows() + "other.mdb");
         PictureRowsTest::makeTable(other);
         PictureRowsTest::add(other, 1, 2, 1);
         PictureRowsTest::add(other, 1, 1, 4);
         other.Close();
         ASSERT_TRUE(QFile::remove(test.temp_.nativeFile("pictures.mdb")));
         ASSERT_TRUE(
             QFile::rename(test.temp_.nativeFile("other.mdb"), test.temp_.nativeFile("pictures.mdb")));
         db = jet::OpenDatabase(test.path_);
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, PictureRowsChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

// A loop may vouch for its own writes only: a commit of another connection meanwhile is still seen.
TEST_F(PictureRowsTest, KeepingDoesNotHideAnotherConnectionsCommit) {
    add(db_, 1, 2, 1);
    EXPECT_EQ(loop(1), QStringList({"2/1/1"}));
    db_.Execute("UPDATE T_取扱物件 SET 画像有無コード='x'");
    jet::Database other = jet::OpenDatabase(path_);
    PictureRowsTest::add(other, 1, 1, 4);
    other.Close();
    rows_.keepThroughOwnWrites();
    EXPECT_EQ(loop(1), QStringList({"1/4/1", "2/1/1"}));
}

// A loop that never looked a picture up vouches for nothing written before it.
TEST_F(PictureRowsTest, KeepingWithoutALookupVouchesForNothing) {
    add(db_, 1, 2, 1);
    EXPECT_EQ(loop(1), QStringList({"2/1/1"}));
    add(db_, 1, 1, 4);
    rows_.begin(db_);
    rows_.keepThroughOwnWrites();
    EXPECT_EQ(loop(1), QStringList({"1/4/1", "2/1/1"}));
}

// Rows let go at the end of a stage are read again by whatever looks them up next, a new loop or
// the one that was running, errors and all.
TEST_F(PictureRowsTest, ReleasedRowsAreReadAgainAtTheNextLookup) {
    add(db_, 1, 2, 1);
    add(db_, 1, 40000, 3);
    add(db_, 2, 1, 1, 0);
    const struct {
        const char* name;
        bool newLoop;
    } cases[] = {{"next loop", true}, {"same loop", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows_.begin(db_);
        ASSERT_EQ(rows_.of(1).size(), 2u);
        rows_.release();
        if (c.newLoop) rows_.begin(db_);
        EXPECT_EQ(read(rows_, 2), QStringList({"1/1/0"}));
        const auto pictures = rows_.of(1);
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[0].kind(), 2);
        EXPECT_THROW((void)pictures[1].kind(), vb::VbError);
        EXPECT_EQ(pictures[1].order(), 3);
    }
}

}  // namespace
