/*
 * Runs one set of checks over the procedures that copy a single table from the old database to the
 * new one. kListed describes each procedure by its table, caption and database pair, and the
 * fixture's helpers turn such a case into the databases and sample rows a test needs.
 * ListedCopyTest covers the replaced rows, the log and the failure on unequal columns for the
 * whole list. ListedCounterTest repeats the run for the tables with a counter column and looks at
 * the next id.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/jet/DataType.h"

#include <QDateTime>

#include <vector>

namespace {

using Procedure = ProcedureResult (cZelkDbConvertCore::*)();

// The name serves twice: it labels the case in failure output and must equal the procedure's label
// in the log. The mail flag selects the mail databases in place of the main ones, for source and
// target alike.
struct ListedCase {
    const char* name;
    Procedure procedure;
    bool mail;
    const char* table;
    const char* caption;
    bool counter = true;  // whether the new table has a counter column
};

const ListedCase kListed[] = {
    {"Do業者FAX", &cZelkDbConvertCore::Do業者FAX, false, "業者FAXリスト", "コンバート中 → 業者FAXデータ"},
    {"Do口座番号", &cZelkDbConvertCore::Do口座番号, false, "口座番号マスタ", "コンバート中 → 口座番号データ"},
    {"Do印刷タイトル履歴", &cZelkDbConvertCore::Do印刷タイトル履歴, false, "履歴マスタ",
     "コンバート中 → 印刷タイトル履歴データ"},
    {"Do評価", &cZelkDbConvertCore::Do評価, false, "評価条件マスタ", "コンバート中 → 評価データ", false},
    {"Do評価点", &cZelkDbConvertCore::Do評価点, false, "評価点マスタ", "コンバート中 → Do評価点データ",
     false},
    {"DoHP駅別", &cZelkDbConvertCore::DoHP駅別, false, "駅別一覧表示マスタ", "コンバート中 → HP駅別データ",
     false},
    {"DoHP詳細", &cZelkDbConvertCore::DoHP詳細, false, "詳細画面表示マスタ", "コンバート中 → HP詳細データ",
     false},
    {"DoHPタグ", &cZelkDbConvertCore::DoHPタグ, false, "HP追加タグマスタ", "コンバート中 → HPタグデータ"},
    {"Do緯度経度", &cZelkDbConvertCore::Do緯度経度, false, "緯度経度マスタ", "コンバート中 → 緯度経度データ"},
    {"Doメールアカウント", &cZelkDbConvertCore::Doメールアカウント, true, "メールアカウントマスタ",
     "コンバート中 → メールアカウントデータ"},
    {"Do迷惑メール", &cZelkDbConvertCore::Do迷惑メール, true, "迷惑メールマスタ",
     "コンバート中 → 迷惑メールデータ"},
    {"DoDL禁止", &cZelkDbConvertCore::DoDL禁止, true, "DL禁止マスタ", "コンバート中 → DL禁止データ"},
    {"DoVPN管理者", &cZelkDbConvertCore::DoVPN管理者, false, "VPN管理者マスタ",
     "コンバート中 → VPN管理者データ"},
    {"DoVPNマスタ", &cZelkDbConvertCore::DoVPNマスタ, false, "VPNマスタ", "コンバート中 → VPNマスタデータ"},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ListedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ListedCase& c, std::ostream* os) {
    *os << c.name;
}

// A value of the column's type that differs per row; texts carry blanks at both ends.
QVariant sampleValue(const jet::Field& field, int row) {
    // Row 1 gives " t1 ", 1 March 2021, false and 11; row 2 gives " t2 ", 2 March, true and 21.
    // The row doubles as the day of the month, so it must lie between 1 and 31.
    switch (field.Type()) {
        case jet::dbText:
        case jet::dbMemo:
            return QStringLiteral(" t%1 ").arg(row);
        case jet::dbDate:
            return QDateTime(QDate(2021, 3, row), QTime(8, 15));
        case jet::dbBoolean:
            return row % 2 == 0;
        default:
            return 10 * row + 1;
    }
}

// The cases whose new table has a counter column.
std::vector<ListedCase> countedCases() {
    std::vector<ListedCase> counted;
    for (const ListedCase& c : kListed)
        if (c.counter) counted.push_back(c);
    return counted;
}

class ListedCopyTest : public CoreFixture, public ::testing::WithParamInterface<ListedCase> {
protected:
    // The counter column of the new table; empty when it has none.
    QString counterOf(const ListedCase& c) {
        // The column is recognised by its attribute and not by its name, because the counter is
        // named differently from table to table.
        for (const jet::Field& field : newOf(c).TableDefs(c.table).Fields())
            if (field.Attributes() & jet::dbAutoIncrField) return field.Name();
        return QString();
    }
    jet::Database& oldOf(const ListedCase& c) { return c.mail ? oldMailDb_ : oldDb_; }
    jet::Database& newOf(const ListedCase& c) { return c.mail ? newMailDb_ : newDb_; }
    // Fills each column of the table, the counter included, so the copied ids can be compared like
    // other numbers.
    void addSample(jet::Database& db, const QString& table, int row) {
        QVariantMap values;
        for (const jet::Field& field : db.TableDefs(table).Fields())
            values[field.Name()] = sampleValue(field, row);
        addRow(db, table, values);
    }
};

// The old rows replace the new ones with their ids, texts trimmed, and the counter follows them.
TEST_P(ListedCopyTest, ReplacesTheNewRowsWithTheOldOnes) {
    const ListedCase& c = GetParam();
    const QString table = c.table;
    // Row 7 is the one that has to disappear. Its values, "t7" and 71, are not among those
    // accepted below, so a leftover would fail there as well as in the row count.
    addSample(newOf(c), table, 7);
    addSample(oldOf(c), table, 1);
    addSample(oldOf(c), table, 2);

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True);

    EXPECT_EQ(count(newOf(c), table), 2);
    jet::Recordset rs = newOf(c).OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table));
    for (; !rs.Eof(); rs.MoveNext()) {
        for (const jet::Field& field : rs.Fields()) {
            // The sample texts went in with blanks at both ends, so a bare "t1" or "t2" proves the
            // trimming. Long columns must hold 11 or 21, ids included, which shows that the
            // counter was not numbered afresh. Columns of other types are not compared.
            if (field.Type() == jet::dbText || field.Type() == jet::dbMemo) {
                const QString text = field.Value().toString();
                EXPECT_TRUE(text == "t1" || text == "t2") << text.toStdString();
            } else if (field.Type() == jet::dbLong) {
                const int value = field.Value().toInt();
                EXPECT_TRUE(value == 11 || value == 21) << value;
            }
        }
    }
    EXPECT_TRUE(log_.log().contains(QStringLiteral("【INFO】[cZelkDbConvertCore.%1]").arg(c.name)));
    EXPECT_TRUE(log_.log().contains(table + " - count:2"));
    EXPECT_EQ(captions_->captions.value(0), QString::fromUtf8(c.caption));
    EXPECT_EQ(log_.result(), "");
    // Ties the flag in kListed to the real table. A wrong false would otherwise quietly drop the
    // table from the counter test.
    EXPECT_EQ(!counterOf(c).isEmpty(), c.counter) << "the table's counter column is not as the case says";
}

// A separate fixture type is needed because an instantiation applies to all tests of its suite;
// this one can thus be given the counted cases alone.
class ListedCounterTest : public ListedCopyTest {};

// The copies keep the old ids; whether or not they re-seed, the next added row must not take one.
TEST_P(ListedCounterTest, TheNextIdDoesNotCollideWithACopiedOne) {
    const ListedCase& c = GetParam();
    const QString table = c.table;
    const QString counter = counterOf(c);
    ASSERT_FALSE(counter.isEmpty());
    // The old ids arrive as 40 and then 5, and the new table starts with 3. Only the highest
    // copied id leads to 41: following the last row would give 6, and following the replaced row
    // would give 4.
    addRow(newOf(c), table, {{counter, 3}});
    addRow(oldOf(c), table, {{counter, 40}});
    addRow(oldOf(c), table, {{counter, 5}});

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True) << log_.result().toStdString();

    EXPECT_EQ(nextCounter(newOf(c), table, counter), 41);
}

// Unequal field lists fail with the toolkit's error, recorded under the procedure's label.
TEST_P(ListedCopyTest, DifferentColumnCountsFail) {
    const ListedCase& c = GetParam();
    const QString table = c.table;
    jet::TableDef def = oldOf(c).TableDefs(table);
    // The extra column goes into the old table alone, so the two field lists differ by one.
    def.AppendField(def.CreateField(QStringLiteral("余分"), jet::dbLong));
    addSample(oldOf(c), table, 1);

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::False);

    EXPECT_EQ(log_.result(),
              "【Err.Number】-2147220991\r\n【Err.Description】対象フィールド数が異なります\r\n");
    EXPECT_TRUE(log_.log().contains(QStringLiteral("【WARN】[cZelkDbConvertCore.%1]").arg(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Tables, ListedCopyTest, ::testing::ValuesIn(kListed));
// Limited to the counted cases, since the test asserts that a counter column exists.
INSTANTIATE_TEST_SUITE_P(Tables, ListedCounterTest, ::testing::ValuesIn(countedCases()));

}  // namespace
