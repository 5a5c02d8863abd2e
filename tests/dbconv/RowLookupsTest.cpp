// The procedures that look up a side table for each row read it once; what they write must be what a
// query per row gave. Each expectation below is that query per row, run by the test itself over a
// generated installation with three branches and the rows that make lookups go wrong: ties in the
// display order, Null keys, owners without rows, keys in two tables, customers missing or without a
// company.
#include "db/cImageObject.h"
#include "dbconv/ColumnReader.h"
#include "dbconv/cZelkDbConvertCore.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/cGroupItems.h"
#include "services/cProcessProgress.h"
#include "tests/db/PrintQString.h"
#include "tests/dbconv/GeneratedPairFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <gtest/gtest.h>

namespace {

// Drops a cost row only when its name is empty and its amount is -1 at once: ('', -1) is left out,
// while ('', 500) and a named row with -1 both stay.
const QString kCounts = QStringLiteral("(諸費用名<>'' OR 諸費用額<>-1)");
const QStringList kPropertyTables = {QStringLiteral("T_取扱物件"), QStringLiteral("T_不要物件")};

// Shows Null as a visible mark, so that a Null written in place of an empty text, or the reverse,
// makes a comparison fail.
QString textOf(const QVariant& value) {
    return vb::IsNull(value) ? QStringLiteral("<null>") : vb::Text(value);
}

class RowLookupsTest : public GeneratedPairFixture {
protected:
    void SetUp() override {
        GeneratedPairFixture::SetUp();
        // The rows go in before the preamble and the conversions, so that the core and the
        // expectations read the same old data.
        addAwkwardRows();
        ASSERT_EQ(core_.Do共通定義(), ProcedureResult::True) << log_.result().toStdString();
    }

    // Sets the values through a recordset instead of building SQL, so Null and text with spaces or
    // quotes need no escaping; columns not named are left to the table.
    static void add(jet::Database& db, const QString& table, const QVariantMap& values) {
        jet::Recordset rs = db.OpenRecordset("SELECT * FROM [" + table + "]");
        rs.AddNew();
        for (auto it = values.begin(); it != values.end(); ++it) rs.setValue(it.key(), it.value());
        rs.Update();
    }

    // Gives a property number that exists in the generated data, for the awkward rows to hang on.
    // MIN skips Null numbers.
    qint64 firstProperty(const QString& table) {
        jet::Recordset rs = oldDb_.OpenRecordset("SELECT MIN(物件番号) AS n FROM [" + table + "]");
        return rs.value("n").toLongLong();
    }

    void addAwkwardRows() {
        const QVariant null = vb::Null();
        const qint64 handled = firstProperty("T_取扱物件");
        // The same number in both property tables: each gets the costs and the pictures.
        add(oldDb_, "T_不要物件", {{"物件番号", handled}});
        const auto cost = [&](const QVariant& owner, int order, const QString& name, const QVariant& amount) {
            add(oldDb_, "諸費用マスタ",
                {{"物件番号", owner}, {"表示順", order}, {"諸費用名", name}, {"諸費用額", amount}});
        };
        // Ties in the display order keep their stored order, so the new ids follow it.
        cost(handled, 5, "同順Ａ", 100);
        cost(handled, 5, "同順Ｂ", 200);
        cost(handled, 5, "同順Ｃ", 300);
        cost(handled, 6, "", -1);  // left out by rule
        // Expected with its name trimmed and its amount still Null, not turned into 0.
        cost(handled, 7, "  前後空白  ", null);
        // Stays in because of its amount, and comes before the rows of order 5 although it is
        // stored after them.
        cost(handled, 1, "", 500);
        // This row and the next belong to no listed owner. The expectation starts from the
        // property tables, so neither may show up in the new cost tables.
        cost(null, 1, "持ち主なし", 1);
        cost(99999999, 1, "物件なし", 1);
        const auto picture = [&](const QVariant& owner, int kind, int order, const QVariant& published) {
            add(oldDb_, "画像マスタ",
                {{"物件番号", owner}, {"種類", kind}, {"表示順", order}, {"画像公開", published}});
        };
        picture(handled, 1, 1, 1);
        picture(handled, 2, 3, 0);
        picture(handled, 2, 3, 1);  // a tie
        // A Null publication flag is not 1, so this picture counts as unpublished.
        picture(handled, 5, 1, null);
        // Kind 0 marks a place in the picture code but has no say in the publication mode.
        picture(handled, 0, 2, 1);
        picture(null, 2, 1, 1);
        // A customer without a company, and sent-list rows of customers the branch does not have.
        add(oldDb_, "顧客マスタ1", {{"顧客番号", 77777777}, {"会社_学校名", null}, {"部署名", "  営業部 "}});
        // Only branch 1 has this customer, so a lookup in another branch's customer table would
        // miss it.
        add(oldDb_, "送信済みリスト1", {{"顧客番号", 77777777}, {"物件番号", handled}});
        add(oldDb_, "送信済みリスト2", {{"顧客番号", 88888888}, {"物件番号", handled}});
        // Has no key to look up, so company and department are expected empty.
        add(oldDb_, "送信済みリスト2", {{"顧客番号", null}, {"物件番号", handled}});
    }

    // The picture summary of one property, from a query of its own pictures.
    QString expectedCode(const QVariant& number) {
        // One character per picture slot, all '0' until a picture is found; a Null or non-numeric
        // property number skips the query and keeps this value with mode 0.
        QString code(29, QLatin1Char('0'));
        bool published = false;
        bool unpublished = false;
        bool isNumber = false;
        const qint64 property = vb::Text(number).toLongLong(&isNumber);
        if (isNumber) {
            jet::Recordset rs = oldDb_.OpenRecordset(
                "SELECT 種類,表示順,画像公開 FROM 画像マスタ WHERE 物件番号=" + QString::number(property) +
                " ORDER BY 種類,表示順");
            cImageObject images;
            for (; !rs.Eof(); rs.MoveNext()) {
                const qint16 kind = vb::CInt(vb::Val(vb::Text(rs.value("種類"))));
                const QString slot =
                    images.PictureFolder(kind, vb::CLng(vb::Val(vb::Text(rs.value("表示順")))));
                EXPECT_FALSE(slot.isEmpty());
                // Only kinds 1, 2 and 5 decide the mode. The conditional picks which of the two
                // flags is set, so several pictures of a property can set both.
                if (kind == 1 || kind == 2 || kind == 5)
                    (vb::CLng(vb::Val(vb::Text(rs.value("画像公開")))) == 1 ? published : unpublished) = true;
                // The slot number is the index, capped at the last place: slot 0 sets index 0,
                // slot 28 sets index 28, and slot 40 would also set index 28.
                code[int(qMin(slot.toInt() + 1, 29) - 1)] = QLatin1Char('1');
            }
        }
        // 3 means both sorts were found, 1 only unpublished, 2 only published, 0 none. The
        // property with the added pictures has a published one of kind 1 and an unpublished one of
        // kind 2, so it gets 3.
        const int mode = published && unpublished ? 3 : unpublished ? 1 : published ? 2 : 0;
        return code + "/" + QString::number(mode);
    }
};

TEST_F(RowLookupsTest, PictureSummariesAreThoseOfAQueryPerProperty) {
    int withPictures = 0;
    for (const QString& table : kPropertyTables) {
        ASSERT_EQ(core_.Do物件(table), ProcedureResult::True) << log_.result().toStdString();
        jet::Recordset rs =
            newDb_.OpenRecordset("SELECT 物件番号,画像有無コード,画像公開方式 FROM [" + table + "]");
        for (; !rs.Eof(); rs.MoveNext()) {
            // The expectation is queried from the old database while the row comes from the new
            // one. Code and mode are joined into one string, so a single comparison covers both.
            const QString expected = expectedCode(rs.value("物件番号"));
            EXPECT_EQ(vb::Text(rs.value("画像有無コード")) + "/" + textOf(rs.value("画像公開方式")), expected)
                << table.toStdString() << " " << textOf(rs.value("物件番号")).toStdString();
            if (expected.contains('1')) ++withPictures;
        }
    }
    // Guards against an empty success: if no property had pictures, every comparison above would
    // hold with zeros alone.
    EXPECT_GT(withPictures, 10) << "the generated properties have pictures";
    EXPECT_TRUE(log_.result().isEmpty()) << log_.result().toStdString();
}

// The check after the folder copy recomputes the same summaries from the new picture table.
TEST_F(RowLookupsTest, PictureCheckRecomputesTheSameSummaries) {
    for (const QString& table : kPropertyTables) ASSERT_EQ(core_.Do物件(table), ProcedureResult::True);
    // The check works on the new picture table, so the pictures have to be copied before it runs.
    ASSERT_EQ(core_.Do画像マスタ(), ProcedureResult::True);
    // Wipes the summaries with values that expectedCode never gives: its code has 29 characters
    // and its mode is 0 to 3. A row the check passes over therefore fails the comparison.
    newDb_.Execute("UPDATE T_取扱物件 SET 画像有無コード='', 画像公開方式=9");
    newDb_.Execute("UPDATE T_不要物件 SET 画像有無コード='', 画像公開方式=9");
    for (const QString& table : kPropertyTables) core_.BukkenMastDataCheck(table);
    for (const QString& table : kPropertyTables) {
        jet::Recordset rs =
            newDb_.OpenRecordset("SELECT 物件番号,画像有無コード,画像公開方式 FROM [" + table + "]");
        for (; !rs.Eof(); rs.MoveNext())
            EXPECT_EQ(vb::Text(rs.value("画像有無コード")) + "/" + textOf(rs.value("画像公開方式")),
                      expectedCode(rs.value("物件番号")))
                << table.toStdString() << " " << textOf(rs.value("物件番号")).toStdString();
    }
}

TEST_F(RowLookupsTest, CostRowsAreThoseOfAQueryPerOwnerInTheSameOrder) {
    ASSERT_EQ(core_.Do諸費用(), ProcedureResult::True) << log_.result().toStdString();
    for (const QString& table : kPropertyTables) {
        QStringList expected;
        // Owners by number, then their costs by display order: this is the sequence in which the
        // new rows must have received their ids.
        jet::Recordset owners = oldDb_.OpenRecordset("SELECT 物件番号 FROM " + table + " ORDER BY 物件番号");
        for (; !owners.Eof(); owners.MoveNext()) {
            if (vb::IsNull(owners.value("物件番号"))) continue;
            jet::Recordset rs = oldDb_.OpenRecordset("SELECT * FROM 諸費用マスタ WHERE 物件番号=" +
                                                     QString::number(vb::CLng(owners.value("物件番号"))) +
                                                     " AND " + kCounts + " ORDER BY 表示順");
            for (; !rs.Eof(); rs.MoveNext())
                expected << QStringList{textOf(rs.value("物件番号")),
                                        QString::number(ColumnReader::number(rs.value("表示順"))),
                                        ColumnReader::trimmed(rs.value("諸費用名")),
                                        textOf(rs.value("諸費用額")), "円"}
                                .join('|');
        }
        QStringList written;
        // Sorting by ID gives back the order of writing, so comparing the whole lists catches
        // swapped ties as well as missing, extra or doubled rows.
        jet::Recordset rs = newDb_.OpenRecordset("SELECT * FROM " + table + "諸費用 ORDER BY ID");
        for (; !rs.Eof(); rs.MoveNext())
            written << QStringList{textOf(rs.value("物件番号")), textOf(rs.value("表示順")),
                                   textOf(rs.value("諸費用名")), textOf(rs.value("諸費用額")),
                                   textOf(rs.value("単位"))}
                           .join('|');
        EXPECT_EQ(written, expected) << table.toStdString();
        EXPECT_GT(expected.size(), 20) << table.toStdString();
    }
    EXPECT_TRUE(log_.log().contains("諸費用マスタ - count:")) << log_.log().toStdString();
}

TEST_F(RowLookupsTest, SentListRowsCarryTheFirstMatchOfTheirBranchCustomers) {
    ASSERT_EQ(core_.Do送信済み(), ProcedureResult::True) << log_.result().toStdString();
    int matched = 0;
    int unmatched = 0;
    for (int branch = 0; branch < kBranches; ++branch) {
        // Branch 0 uses the tables without a suffix, branch 1 those ending in 1, and so on; the
        // sent list and the customer table must take the same suffix.
        const QString suffix = branch == 0 ? QString() : QString::number(branch);
        jet::Recordset rs =
            newDb_.OpenRecordset("SELECT 顧客番号,会社_学校名,部署名 FROM [送信済みリスト" + suffix + "]");
        for (; !rs.Eof(); rs.MoveNext()) {
            QString company;
            QString department;
            const QVariant customer = rs.value("顧客番号");
            if (!vb::IsNull(customer)) {
                jet::Recordset lookup =
                    oldDb_.OpenRecordset("SELECT 会社_学校名,部署名,顧客番号 FROM [顧客マスタ" + suffix +
                                         "] WHERE 顧客番号=" + QString::number(vb::CLng(customer)));
                // Only the first row found is used, even if a customer number occurs twice.
                // Without a match both texts stay empty, and the sent-list row is still expected
                // to exist.
                if (!lookup.Eof()) {
                    company = vb::Text(lookup.value("会社_学校名"));
                    // Taken untrimmed, so the department "  営業部 " must arrive with its spaces,
                    // unlike the cost names.
                    department = vb::Text(lookup.value("部署名"));
                    ++matched;
                } else {
                    ++unmatched;
                }
            }
            EXPECT_EQ(vb::Text(rs.value("会社_学校名")), company)
                << branch << " " << textOf(customer).toStdString();
            EXPECT_EQ(vb::Text(rs.value("部署名")), department)
                << branch << " " << textOf(customer).toStdString();
        }
    }
    EXPECT_GT(matched, 20);
    // The added row of customer 88888888 is meant to supply this case; rows with a Null customer
    // enter neither count.
    EXPECT_GE(unmatched, 1);
}

}  // namespace
