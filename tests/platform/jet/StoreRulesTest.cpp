#include "platform/jet/Recordset.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/StoreRulesFixture.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <tuple>

namespace {

using storerules::err;

class JetStoreRules : public storerules::Fixture {};

struct StoreCase {
    const char* column;
    QVariant in;
    QVariant out;
};

TEST_F(JetStoreRules, ValuesAreConvertedWithJetsRulesAndErrors) {
    const StoreCase cases[] = {
        {"Whole", QStringLiteral("123"), 123},
        {"Whole", QStringLiteral(" -12 "), -12},
        {"Whole", QStringLiteral("1,234"), 1234},
        {"Whole", QStringLiteral("abc"), err(3421)},
        {"Whole", QStringLiteral(""), err(3421)},
        {"Whole", QStringLiteral("  "), err(3421)},
        {"When", QStringLiteral(""), err(3421)},
        {"Flag", QStringLiteral(""), err(3421)},
        {"Needed", QStringLiteral(""), err(3421)},
        {"Whole", 2.5, 2},
        {"Whole", 3.5, 4},
        {"Whole", -2.5, -2},
        {"Whole", QStringLiteral("2.5"), 2},
        {"Whole", true, -1},
        {"Whole", 2147483647.0, 2147483647},
        {"Whole", 2147483648.0, err(6)},
        {"Short", 32767, 32767},
        {"Short", 32768, err(6)},
        {"Short", -32769, err(6)},
        {"Small", 255, 255},
        {"Small", -1, err(6)},
        {"Small", 256, err(6)},
        {"Flag", true, true},
        {"Flag", 0, false},
        {"Flag", 5, true},
        {"Flag", QStringLiteral("Yes"), true},
        {"Flag", QStringLiteral("false"), false},
        {"Flag", vb::Null(), false},
        {"Flag", QStringLiteral("maybe"), err(3421)},
        {"Money", 1.23456, 1.2346},
        {"Money", QStringLiteral("100"), 100.0},
        {"Single", 0.5, QVariant(0.5f)},
        {"Single", 1e39, err(6)},
        {"Real", QStringLiteral("1.5e3"), 1500.0},
        {"Real", QStringLiteral("1.5x"), err(3421)},
        {"When", QStringLiteral("2024/01/05 09:30:07"), vb::ZoneFree(QDate(2024, 1, 5), QTime(9, 30, 7))},
        {"When", QStringLiteral("2024-1-5"), vb::ZoneFree(QDate(2024, 1, 5))},
        {"When", QDate(2023, 12, 31), vb::ZoneFree(QDate(2023, 12, 31))},
        {"When", 45296.5, vb::ZoneFree(QDate(2024, 1, 5), QTime(12, 0))},
        {"When", QStringLiteral("2024/02/30"), err(3421)},
        {"When", QStringLiteral("soon"), err(3421)},
        {"When", vb::Null(), vb::Null()},
        {"Code", QStringLiteral("abcde"), QStringLiteral("abcde")},
        {"Code", QStringLiteral("abcdef"), err(3163)},
        {"Code", 12, QStringLiteral("12")},
        {"Code", true, QStringLiteral("True")},
        {"Code", 1.5, QStringLiteral("1.5")},
        {"Code", vb::Null(), vb::Null()},
        {"Note", QString(3000, QLatin1Char('m')), QString(3000, QLatin1Char('m'))},
        {"Note", vb::ZoneFree(QDate(2024, 1, 5), QTime(9, 30, 7)), QStringLiteral("2024/01/05 9:30:07")},
        {"Note", QDate(2024, 1, 5), QStringLiteral("2024/01/05")},
        {"Note", 0.1, QStringLiteral("0.1")},
        {"Note", 1e20, QStringLiteral("1E+20")},
        {"When", QStringLiteral("13:05"), vb::ZoneFree(QDate(1899, 12, 30), QTime(13, 5))},
        {"When", QStringLiteral("2024年1月5日"), vb::ZoneFree(QDate(2024, 1, 5))},
        {"Strict", QStringLiteral(""), err(3315)},
        {"Strict", QStringLiteral("x"), QStringLiteral("x")},
        {"Needed", vb::Null(), err(3314)},
        {"Needed", 7, 7},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 <- %2").arg(QString::fromUtf8(c.column), c.in.toString()).toStdString());
        const QVariant out = addByRecordset(c.column, c.in);
        EXPECT_EQ(out.metaType(), c.out.metaType());
        EXPECT_EQ(out, c.out);
    }
}

// A number handed over as a double (a copy between record sets) must read, store and fail exactly as
// the same number handed over as a Variant: while the row is being added, after Update, and with the
// same error; a refused number leaves the column's earlier value.
TEST_F(JetStoreRules, ANumberGivenAsADoubleStoresAsItsVariantWould) {
    const char* columns[] = {"Small", "Short", "Whole", "Money", "Single",
                             "Real",  "Flag",  "When",  "Code",  "Note"};
    const double numbers[] = {0,       -0.0, 2.5,  3.5,     -2.5,  255,          256,          -1,   32768,
                              1.23456, 0.5,  1e39, 45296.5, 12345, 2147483647.0, 2147483648.0, 1e20, 0.1};
    auto add = [this](const char* column, double number, bool asDouble) {
        const QString name = QString::fromUtf8(column);
        QVariant during;
        QVariant kept;
        try {
            jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
            rs.AddNew();
            rs.setValue(QStringLiteral("Needed"), 3);
            try {
                if (asDouble) {
                    rs.Fields(name).setNumber(number);
                } else {
                    rs.setValue(name, number);
                }
            } catch (const vb::VbError& e) {
                kept = rs.value(name);
                rs.CancelUpdate();
                return std::tuple(err(int(e.number())), kept, QVariant());
            }
            during = rs.value(name);
            const qint64 id = rs.value(QStringLiteral("ID")).toLongLong();
            rs.Update();
            return std::tuple(during, kept, read(id, column));
        } catch (const vb::VbError& e) {
            return std::tuple(err(int(e.number())), kept, QVariant());
        }
    };
    for (const char* column : columns) {
        for (const double number : numbers) {
            SCOPED_TRACE(QStringLiteral("%1 <- %2").arg(QString::fromUtf8(column)).arg(number).toStdString());
            const auto [viaVariant, keptVariant, storedVariant] = add(column, number, false);
            const auto [viaDouble, keptDouble, storedDouble] = add(column, number, true);
            EXPECT_EQ(viaDouble.metaType(), viaVariant.metaType());
            EXPECT_EQ(viaDouble, viaVariant);
            EXPECT_EQ(keptDouble.metaType(), keptVariant.metaType());
            EXPECT_EQ(keptDouble, keptVariant);
            EXPECT_EQ(storedDouble.metaType(), storedVariant.metaType());
            EXPECT_EQ(storedDouble, storedVariant);
        }
    }
}

// A column stored again in another form (a number, a text as stored, a Variant) holds the last one.
TEST_F(JetStoreRules, TheLastStoreOfAColumnWinsWhateverItsForm) {
    jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs.AddNew();
    const jet::Field note = rs.Fields(QStringLiteral("Note"));
    const jet::Field whole = rs.Fields(QStringLiteral("Whole"));
    note.setNumber(12);
    EXPECT_EQ(rs.value(QStringLiteral("Note")), QVariant(QStringLiteral("12")));
    ASSERT_TRUE(note.setStoredText("as stored"));
    EXPECT_EQ(rs.value(QStringLiteral("Note")), QVariant(QStringLiteral("as stored")));
    note.setValue(vb::Null());
    EXPECT_TRUE(vb::IsNull(rs.value(QStringLiteral("Note"))));
    ASSERT_TRUE(note.setStoredText("last"));
    whole.setNumber(7);
    whole.setValue(QStringLiteral("8"));
    EXPECT_EQ(rs.value(QStringLiteral("Whole")), QVariant(8));
    whole.setNumber(9);
    EXPECT_THROW(whole.setNumber(1e10), vb::VbError);
    EXPECT_EQ(rs.value(QStringLiteral("Whole")), QVariant(9));
    rs.setValue(QStringLiteral("Needed"), 1);
    const qint64 id = rs.value(QStringLiteral("ID")).toLongLong();
    rs.Update();
    EXPECT_EQ(read(id, "Note"), QVariant(QStringLiteral("last")));
    EXPECT_EQ(read(id, "Whole"), QVariant(9));
}

TEST_F(JetStoreRules, YesNoIsStoredAsMinusOneForSqlComparisons) {
    addByRecordset("Flag", true);
    addByRecordset("Flag", false);
    jet::Recordset rs =
        scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T WHERE Flag = True"));
    EXPECT_EQ(rs.value(QStringLiteral("C")), QVariant(1));
    rs = scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T WHERE Flag = -1"));
    EXPECT_EQ(rs.value(QStringLiteral("C")), QVariant(1));
}

TEST_F(JetStoreRules, DatesCompareWithDateLiterals) {
    addByRecordset("When", vb::ZoneFree(QDate(2024, 1, 5), QTime(9, 30)));
    addByRecordset("When", vb::ZoneFree(QDate(2023, 12, 31), QTime(23, 59, 59)));
    jet::Recordset rs =
        scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T WHERE [When] >= #2024/01/01#"));
    EXPECT_EQ(rs.value(QStringLiteral("C")), QVariant(1));
}

TEST_F(JetStoreRules, ADuplicateKeyIsRefusedAtUpdate) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs.AddNew();
    rs.setValue(QStringLiteral("ID"), 10);
    rs.Update();
    rs.AddNew();
    rs.setValue(QStringLiteral("ID"), 10);
    try {
        rs.Update();
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 3022);
    }
    // The failed row is still being added; cancelling it leaves the one row.
    EXPECT_EQ(rs.EditMode(), 2);
    rs.CancelUpdate();
    jet::Recordset count = scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T"));
    EXPECT_EQ(count.value(QStringLiteral("C")), QVariant(1));
}

TEST_F(JetStoreRules, ANewRowStartsWithTheDefaults) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs.AddNew();
    EXPECT_EQ(rs.value(QStringLiteral("Needed")), QVariant(0));
    EXPECT_EQ(rs.value(QStringLiteral("Flag")), QVariant(false));
    EXPECT_TRUE(vb::IsNull(rs.value(QStringLiteral("Code"))));
    rs.Update();
}

// What one new row, an edit or a refused store wrote never carries into the next new row.
TEST_F(JetStoreRules, EveryNewRowStartsFromTheDefaultsAgain) {
    {
        jet::Recordset first = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
        first.AddNew();
        first.setValue(QStringLiteral("Code"), QStringLiteral("kept"));
        first.Update();
    }
    jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
    auto expectDefaults = [&rs](const char* after) {
        EXPECT_EQ(rs.value(QStringLiteral("Needed")), QVariant(0)) << after;
        EXPECT_EQ(rs.value(QStringLiteral("Flag")), QVariant(false)) << after;
        EXPECT_TRUE(vb::IsNull(rs.value(QStringLiteral("Code")))) << after;
        EXPECT_TRUE(vb::IsNull(rs.value(QStringLiteral("Note")))) << after;
    };
    rs.AddNew();
    rs.setValue(QStringLiteral("Needed"), 7);
    rs.setValue(QStringLiteral("Flag"), true);
    rs.setValue(QStringLiteral("Code"), QStringLiteral("abc"));
    rs.Fields(QStringLiteral("Note")).setStoredText("text as stored");
    const QVariant firstId = rs.value(QStringLiteral("ID"));
    rs.Update();
    rs.AddNew();
    expectDefaults("an added row");
    EXPECT_NE(rs.value(QStringLiteral("ID")), firstId);
    rs.setValue(QStringLiteral("Needed"), 8);
    EXPECT_THROW(rs.setValue(QStringLiteral("Code"), QStringLiteral("too long")), vb::VbError);
    rs.CancelUpdate();
    rs.AddNew();
    expectDefaults("a cancelled row");
    rs.CancelUpdate();
    rs.Edit();
    EXPECT_EQ(rs.value(QStringLiteral("Code")), QVariant(QStringLiteral("kept")));
    rs.setValue(QStringLiteral("Needed"), 9);
    rs.Update();
    rs.AddNew();
    expectDefaults("an edit");
    const qint64 lastId = rs.value(QStringLiteral("ID")).toLongLong();
    rs.Update();
    EXPECT_EQ(read(lastId, "Needed"), QVariant(0));
    EXPECT_TRUE(vb::IsNull(read(lastId, "Code")));
}

}  // namespace
