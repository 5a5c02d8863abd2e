#include "platform/jet/DbEngine.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/GeneratedPairWizardFixture.h"
#include "tests/support/LocalZone.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/ZoneEdgeRows.h"

#include <QMap>

namespace {

// A whole run on a machine set to Japan's time, over a pair whose first rows hold dates on the days
// the clocks moved: a date has no zone, so none is refused or moved on its way.
class ZoneFreeDatesEndToEndTest : public GeneratedPairWizardFixture {
protected:
    ZoneFreeDatesEndToEndTest() { zoneEdges_ = true; }

    // Each row's column as VB writes it out, by key. Texts are trimmed on their way, as always.
    static QMap<QString, QString> column(const QString& database, const QString& password,
                                         const QString& table, const QString& key, const QString& name) {
        jet::Database db = jet::OpenDatabase(database, ";pwd=" + password);
        jet::Recordset rs = db.OpenRecordset("SELECT [" + key + "], [" + name + "] FROM [" + table + "]");
        QMap<QString, QString> values;
        for (; !rs.Eof(); rs.MoveNext()) values.insert(vb::Text(rs.value(key)), vb::Text(rs.value(name)));
        rs.Close();
        db.Close();
        return values;
    }

    LocalZone zone_{"Asia/Tokyo"};
};

TEST_F(ZoneFreeDatesEndToEndTest, DatesOnTheDaysClocksMovedConvertIntact) {
    runWizard(fConvertWizardEx::Done);
    const QString oldMain = root_.windows() + "old\\" + Conventions::oldMainDatabase();
    const QString newMain = root_.windows() + "new\\" + Conventions::newMainDatabase();
    const struct {
        const char* table;
        const char* key;
        const char* column;
    } columns[] = {
        {"T_取扱物件", "物件番号", "確認予定日"},
        {"T_取扱物件", "物件番号", "成約日"},
        {"顧客マスタ", "顧客番号", "生年月日"},
        {"顧客マスタ", "顧客番号", "編集日"},
    };
    // The first row of each: a day that had no midnight in Japan.
    const QString first = vb::Text(QVariant(ZoneEdgeRows::dates().first()));
    for (const auto& c : columns) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QMap<QString, QString> before =
            column(oldMain, Conventions::oldPassword(), c.table, c.key, c.column);
        const QMap<QString, QString> after =
            column(newMain, Conventions::newPassword(), c.table, c.key, c.column);
        ASSERT_FALSE(after.isEmpty());
        EXPECT_EQ(after.first(), first);
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            EXPECT_EQ(it.value(), vb::Trim(before.value(it.key()))) << it.key().toStdString();
    }
}

}  // namespace
