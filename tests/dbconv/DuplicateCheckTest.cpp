/*
 * Checks how Do重複項目 carries the mode, kind and item list of the duplicate check into the new
 * database. The outcome depends on three inputs: whether the old database has the marker table,
 * what the settings file under the old installation folder says, and the row itself. One
 * parameterized test walks the combinations, and the separate tests cover failures and repeated
 * runs on the same core.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "platform/vb/Variant.h"

namespace {

struct DuplicateCase {
    const char* name;
    bool marker;    // the old database has 重複処理済
    int reinsArea;  // -1: no settings file; -2: a settings file without ReinsArea
    QVariant mode;
    const char* items;
    int expectedMode;
    const char* expectedItems;
};

// Without the marker, mode 3 with a comma list becomes 4, while a bar list stays at 3. In mode 2,
// 種目コード is dropped only on an exact match, so the one with a leading blank stays; an empty item at
// the front goes too, but 物件名||賃料 keeps its inner one. In mode 4, ReinsArea=1 turns 沿線番号|駅番号|賃料
// into 1|渋谷|賃料, and ReinsArea=2 leaves it alone.
const DuplicateCase kCases[] = {
    {"CommaListBecomesMode4", false, 5, 3, "物件名,賃料", 4, "物件名,賃料"},
    {"BarListStaysMode3", false, 5, 3, "物件名|賃料", 3, "物件名|賃料"},
    {"MarkerKeepsMode3", true, 5, 3, "物件名,賃料", 3, "物件名,賃料"},
    {"KindCodeDropped", true, 5, 2, "種目コード|物件名|賃料", 2, "物件名|賃料"},
    {"KindCodeAloneLeavesNothing", true, 5, 2, "種目コード", 2, ""},
    {"LeadingEmptiesVanish", true, 5, 2, "|種目コード|物件名", 2, "物件名"},
    {"InnerEmptyStays", true, 5, 2, "物件名||賃料", 2, "物件名||賃料"},
    {"BlankBeforeKindCodeIsNoMatch", true, 5, 2, "物件名| 種目コード", 2, "物件名| 種目コード"},
    {"Mode2Empty", true, 5, 2, "", 2, ""},
    {"NullModeIsZero", true, 5, vb::Null(), "種目コード|物件名", 0, "種目コード|物件名"},
    {"Mode1Trimmed", true, 5, 1, "  物件名|賃料  ", 1, "物件名|賃料"},
    {"WideAreaKeepsMode4", true, 2, 4, "沿線番号|駅番号|賃料", 4, "沿線番号|駅番号|賃料"},
    {"SingleAreaRewritesMode4", true, 1, 4, "沿線番号|駅番号|賃料", 4, "1|渋谷|賃料"},
    {"NoSettingsKeepsMode4Items", true, -1, 4, "沿線番号|駅番号", 4, "沿線番号|駅番号"},
    {"NoAreaKeyKeepsTheLineItem", true, -2, 4, "沿線番号|駅番号", 4, "沿線番号|渋谷"},
    {"RewrittenCommaListStays", false, 0, 3, "沿線番号,駅番号", 4, "沿線番号,駅番号"},
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class DuplicateCheckTest : public CoreFixture {
protected:
    void SetUp() override {
        // The base must run first, because it creates the databases and wires the core. The path
        // set next is only a name: the folder appears when a test calls writeSettings.
        CoreFixture::SetUp();
        core_.setOldApplicationPath(temp_.windows() + QStringLiteral("old"));
    }
    // A null area writes the file without the ReinsArea key.
    void writeSettings(const QString& area) {
        fs::createFolderPath(temp_.windows() + QStringLiteral("old\\system"));
        // The test is for null, not empty: an empty but non-null area would still write the key,
        // with no value.
        const QString areaLine =
            area.isNull() ? QString() : QStringLiteral("ReinsArea=") + area + QStringLiteral("\r\n");
        // The names are Japanese, so the bytes are written in code page 932; 渋谷 must survive the
        // reading to appear in the converted items.
        fs::writeFile(temp_.windows() + QStringLiteral("old\\system\\SysCfg.ini"),
                      text::encodeCp932(QStringLiteral("[Area]\r\n") + areaLine +
                                        QStringLiteral("TrainNm=山手線\r\nStationNm=渋谷\r\n")));
    }
};

class DuplicateCaseTest : public DuplicateCheckTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateCaseTest, ModeAndItemsAreRewritten) {
    const DuplicateCase& c = GetParam();
    // The schema brings the marker table along, so a case without it has to drop it.
    if (!c.marker) oldDb_.Execute("DROP TABLE 重複処理済");
    if (c.reinsArea >= 0) writeSettings(QString::number(c.reinsArea));
    // A reinsArea of -1 passes both conditions, leaving the case without a settings file.
    if (c.reinsArea == -2) writeSettings(QString());
    addRow(oldDb_, "重複処理マスタ", {{"ID", 1}, {"モード", c.mode}, {"種別", 3}, {"重複項目", c.items}});

    EXPECT_EQ(core_.Do重複項目(), ProcedureResult::True);

    EXPECT_EQ(valueOf(newDb_, "SELECT モード FROM 重複処理マスタ").toInt(), c.expectedMode);
    EXPECT_EQ(valueOf(newDb_, "SELECT 重複項目 FROM 重複処理マスタ").toString(),
              QString::fromUtf8(c.expectedItems));
    // The kind passes through unchanged, whatever happens to the mode and the items.
    EXPECT_EQ(valueOf(newDb_, "SELECT 種別 FROM 重複処理マスタ").toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, DuplicateCaseTest, ::testing::ValuesIn(kCases));

TEST_F(DuplicateCheckTest, NullKindIsZeroAndEmptyTableLogsZero) {
    // 重複項目 is not set here, so the run also has to cope with a row without items.
    addRow(oldDb_, "重複処理マスタ", {{"ID", 1}, {"モード", 1}, {"種別", vb::Null()}});
    EXPECT_EQ(core_.Do重複項目(), ProcedureResult::True);
    EXPECT_EQ(valueOf(newDb_, "SELECT 種別 FROM 重複処理マスタ").toInt(), 0);
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.Do重複項目]"));
    EXPECT_TRUE(log_.log().contains("重複処理マスタ - count:1"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 重複処理データ");

    // The second run must remove the row that the first one wrote, even though there is nothing to
    // put in its place.
    oldDb_.Execute("DELETE FROM 重複処理マスタ");
    EXPECT_EQ(core_.Do重複項目(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "重複処理マスタ"), 0);
    EXPECT_TRUE(log_.log().contains("重複処理マスタ - count:0"));
}

// An area number out of the 16-bit range stops the conversion before the new table is emptied.
TEST_F(DuplicateCheckTest, AreaOutOfRangeFailsBeforeTheTableIsEmptied) {
    writeSettings("40000");
    addRow(newDb_, "重複処理マスタ", {{"ID", 9}, {"モード", 1}});
    EXPECT_EQ(core_.Do重複項目(), ProcedureResult::False);
    EXPECT_EQ(count(newDb_, "重複処理マスタ"), 1);
    // Error 6 is Visual Basic's overflow: 40000 exceeds the 16-bit maximum of 32767.
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】6\r\n"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do重複項目]"));
}

// Each run reads the settings afresh: a later run without the file rewrites nothing.
TEST_F(DuplicateCheckTest, AreaSettingsAreReadAfreshEachRun) {
    writeSettings("1");
    // The old table is still empty, so this run matters only for reading the settings. Had the
    // core kept them, the row added below would come out with 渋谷 in place of 駅番号.
    EXPECT_EQ(core_.Do重複項目(), ProcedureResult::True);
    fs::deleteFile(temp_.windows() + QStringLiteral("old\\system\\SysCfg.ini"));
    addRow(oldDb_, "重複処理マスタ", {{"ID", 1}, {"モード", 4}, {"重複項目", "沿線番号|駅番号"}});
    EXPECT_EQ(core_.Do重複項目(), ProcedureResult::True);
    EXPECT_EQ(valueOf(newDb_, "SELECT 重複項目 FROM 重複処理マスタ").toString(), "沿線番号|駅番号");
}

// Without an installation folder nothing is read, neither the earlier values nor a file elsewhere.
TEST_F(DuplicateCheckTest, AnEmptyInstallationFolderReadsNothing) {
    writeSettings("1");
    EXPECT_EQ(core_.Do重複項目(), ProcedureResult::True);
    // The settings file stays on disk under the former path; only the path is cleared, so
    // unchanged items show that neither the file nor the values of the first run were used.
    core_.setOldApplicationPath(QString());
    addRow(oldDb_, "重複処理マスタ", {{"ID", 1}, {"モード", 4}, {"重複項目", "沿線番号|駅番号"}});
    EXPECT_EQ(core_.Do重複項目(), ProcedureResult::True);
    EXPECT_EQ(valueOf(newDb_, "SELECT 重複項目 FROM 重複処理マスタ").toString(), "沿線番号|駅番号");
}

// The marker-table test fails inside the procedure's trap, after its entry record, like any step.
TEST_F(DuplicateCheckTest, AMissingOldDatabaseFailsInsideTheTrap) {
    cZelkDbConvertCore core;
    core.setNewDatabase(newDb_);
    // The edition is set because other conversions raise error 17 without one, and this test is
    // about the old database.
    core.setConvertEdition(2);
    // Starting from True means that the check for False passes only if the call really returned
    // it.
    ProcedureResult result = ProcedureResult::True;
    EXPECT_NO_THROW(result = core.Do重複項目());
    EXPECT_EQ(result, ProcedureResult::False);
    const QString log = log_.log();
    const qsizetype entry = log.indexOf("【INFO】[cZelkDbConvertCore.Do重複項目]");
    ASSERT_GE(entry, 0);
    // indexOf gives -1 for an absent text, so this comparison also fails when the warning was
    // never logged.
    EXPECT_GT(log.indexOf("【WARN】[cZelkDbConvertCore.Do重複項目]"), entry);
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
}

}  // namespace
