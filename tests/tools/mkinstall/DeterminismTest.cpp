#include "tests/tools/mkinstall/GeneratedPair.h"

#include "platform/vb/Conversion.h"
#include "tests/support/LocalZone.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/ZoneEdgeRows.h"

#include <gtest/gtest.h>

namespace {

// A column of a table, as VB writes each value out, in the order of the rows.
QStringList columnOf(const GeneratedPair& pair, const QString& table, const QString& column) {
    jet::Database db = pair.open(pair.oldRoot(), Conventions::oldMainDatabase());
    jet::Recordset rs = db.OpenRecordset("SELECT [" + column + "] FROM [" + table + "]");
    QStringList values;
    for (; !rs.Eof(); rs.MoveNext()) values << vb::Text(rs.value(column));
    rs.Close();
    return values;
}

}  // namespace

TEST(DeterminismTest, TheSameSeedGivesTheSameInstallationAnotherSeedAnother) {
    const GeneratedPair first(42), second(42), other(43);
    const QMap<QString, long> counts = first.rowCounts();
    EXPECT_EQ(counts, second.rowCounts());
    EXPECT_GT(counts.value("db\\C6VmrDB.mdb/T_取扱物件"), 0);
    const QMap<QString, QByteArray> files = first.plainFiles();
    const QMap<QString, QByteArray> again = second.plainFiles();
    ASSERT_EQ(files.keys(), again.keys());
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(it.value(), again.value(it.key())) << it.key().toStdString();
    EXPECT_NE(files, other.plainFiles());
}

// Asked for, the generator puts dates on the days clocks moved into the first rows of each table, in
// Japan's zone too, and changes nothing else; every other row and file is what the seed gives.
TEST(DeterminismTest, ZoneEdgesTakeTheFirstRowsDatesOnly) {
    const LocalZone tokyo("Asia/Tokyo");
    const GeneratedPair plain(42), edges(42, 3, true);
    EXPECT_EQ(plain.rowCounts(), edges.rowCounts());
    EXPECT_EQ(plain.plainFiles(), edges.plainFiles());
    QStringList moments;
    for (const QDateTime& date : ZoneEdgeRows::dates()) moments << vb::Text(QVariant(date));
    QStringList days;
    for (const QDateTime& date : ZoneEdgeRows::dates()) days << date.date().toString("yyyy/MM/dd");
    const struct {
        const char* table;
        const char* column;
        const QStringList& first;
    } columns[] = {
        {"T_取扱物件", "確認予定日", moments},
        {"顧客マスタ2", "編集日", moments},
        {"顧客マスタ", "生年月日", days},
        {"業者マスタ", "編集日", moments},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QStringList before = columnOf(plain, c.table, c.column);
        const QStringList after = columnOf(edges, c.table, c.column);
        ASSERT_GT(after.size(), c.first.size());
        EXPECT_EQ(after.mid(0, c.first.size()), c.first);
        EXPECT_EQ(after.mid(c.first.size()), before.mid(c.first.size()));
    }
}
