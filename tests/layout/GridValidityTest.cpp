/*
 * Checks column validity for grids from the tables down to the INI files written for them. The
 * tests without a fixture compare the column tables with the master list, then set the mode values
 * directly on an object and ask for single columns. The fixture tests work in a temporary
 * directory: modes are read from INI files in the old application folder, and the grid file under
 * the program folder's System directory is rewritten from them. The last test checks the folder
 * and file names that a prepared manager hands out.
 */
#include "layout/GridDefaultValidity.h"
#include "layout/GridFileSetup.h"
#include "layout/cGridColumnValidity.h"
#include "layout/cGridManager.h"
#include "tests/layout/LayoutTest.h"

#include <QDir>
#include <QSet>

namespace {

// Takes its list by value, so the caller's order stays as it was. Comparing two sorted lists
// ignores order but still fails on a name that is missing or repeated.
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

QStringList masterNames() {
    return GridDefaultValidity::InnerMasterColumns().split(',');
}

}  // namespace

TEST(GridValidityTablesTest, EveryMasterColumnStandsInExactlyOneRow) {
    const QStringList master = masterNames();
    ASSERT_EQ(master.size(), 171);
    // The set drops duplicates, so equal sizes prove the master names distinct. The comparisons
    // below then also prove that no table lists a column twice.
    EXPECT_EQ(QSet<QString>(master.begin(), master.end()).size(), 171);
    EXPECT_EQ(sorted(GridDefaultValidity::Table().Names()), sorted(master));
    EXPECT_EQ(sorted(cGridColumnValidity::TableColumns(false)), sorted(master));
    QStringList userColumns = master;
    // The user table is expected to hold every master column except this one.
    userColumns.removeAll("面積㎡");
    EXPECT_EQ(sorted(cGridColumnValidity::TableColumns(true)), sorted(userColumns));
}

TEST(GridValidityTablesTest, ValidityOfConvertedLayouts) {
    struct Case {
        bool user;
        qint16 kind;
        qint16 bCode, evaluation, walk, forceDisp;
        QString column;
        qint16 valid, validAll;
    };
    // Rows are best read in pairs that differ in one input. With walk mode 1, バス drops to 0/0 for
    // the master grid but stays 1/1 for the user grid. An unknown column and kind 4 both give 0/0
    // instead of an error.
    const Case cases[] = {
        {false, 0, 1, 0, 0, 0, "物件コード", 1, 1},
        {true, 2, 1, 0, 0, 0, "物件コード", 1, 1},
        {false, 0, 2, 0, 0, 0, "物件コード", 0, 0},
        {true, 0, 0, 0, 0, 0, "物件コード", 0, 0},
        {false, 1, 0, 0, 0, 0, "バス", 1, 1},
        {false, 1, 0, 0, 0, 0, "距離2", 1, 0},
        {false, 1, 0, 0, 1, 0, "バス", 0, 0},
        {false, 1, 0, 0, 1, 0, "徒歩3", 0, 0},
        {true, 1, 0, 0, 1, 0, "バス", 1, 1},
        {true, 1, 0, 0, 1, 0, "徒歩3", 1, 1},
        {false, 3, 0, 1, 0, 0, "評価点", 1, 0},
        {false, 3, 0, 0, 0, 0, "評価点", 0, 0},
        {true, 0, 0, 1, 0, 0, "評価点", -1, -1},
        {true, 0, 0, 0, 0, 1, "物件名", 1, 1},
        {true, 0, 0, 0, 0, 1, "住所2", 1, 1},
        {true, 0, 0, 0, 0, 2, "号室", 0, 0},
        {false, 0, 0, 0, 0, 0, "物件名フリガナ", 1, 1},
        {false, 3, 0, 0, 0, 0, "携帯Webコメント", 1, 0},
        {false, 0, 0, 0, 0, 0, "携帯Webコメント", 1, 1},
        {true, 3, 0, 0, 0, 0, "携帯Webコメント", 1, 1},
        {false, 3, 0, 0, 0, 0, "種別", 1, 1},
        {false, 2, 0, 0, 0, 0, "種別", 0, 0},
        {true, 3, 0, 0, 0, 0, "種別", -1, -1},
        {true, 1, 0, 0, 0, 0, "面積㎡", 0, 0},
        {false, 1, 0, 0, 0, 0, "面積㎡", 1, 1},
        {false, 0, 0, 0, 0, 0, "坪賃料", -1, -1},
        {true, 1, 0, 0, 0, 0, "坪賃料", 1, 1},
        {false, 1, 0, 0, 0, 0, "間取番号", -1, -1},
        {false, 3, 0, 0, 0, 0, "間取番号", 0, 0},
        {false, 2, 0, 0, 0, 0, "車長", 1, 1},
        {true, 0, 0, 0, 0, 0, "元付業者名", -1, -1},
        {false, 0, 0, 0, 0, 0, "元付業者URL", 0, 0},
        {false, 0, 0, 0, 0, 0, "無い項目", 0, 0},
        {false, 4, 0, 0, 0, 0, "賃料", 0, 0},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps the modes of one case from reaching the next.
        cGridColumnValidity v;
        v.setBCodeMode(c.bCode);
        v.setEvaluationFunction(c.evaluation);
        v.setWalkMode(c.walk);
        v.setForceDisp(c.forceDisp);
        // No row expects 9, so an output that the call leaves unwritten fails the comparison.
        qint16 valid = 9, validAll = 9;
        if (c.user)
            v.GetUserColumnValidity(c.column, c.kind, valid, validAll);
        else
            v.GetColumnValidity(c.column, c.kind, valid, validAll);
        EXPECT_EQ(valid, c.valid) << c.column.toStdString() << " user " << c.user << " kind " << c.kind;
        EXPECT_EQ(validAll, c.validAll) << c.column.toStdString() << " user " << c.user << " kind " << c.kind;
    }
}

class GridColumnValidityTest : public LayoutTest {
protected:
    void SetUp() override {
        QDir(dir_.native()).mkpath("old/system");
        QDir(dir_.native()).mkpath("new/System");
        validity_.setOldApplicationPath(win("old"));
        validity_.setProgramFolder(win("new\\"));
    }
    // Both files are removed first so that no key survives from an earlier case. An empty list
    // writes no section, and three empty lists leave no file at all. Option and Area share one
    // file, while the search settings have their own.
    void settings(const QStringList& option, const QStringList& area, const QStringList& search) {
        remove("old/system/syscfg.ini");
        remove("old/system/sysdat.ini");
        if (!option.isEmpty()) writeIni("old/system/syscfg.ini", {{"Option", option}});
        if (!area.isEmpty()) writeIni("old/system/syscfg.ini", {{"Area", area}});
        if (!search.isEmpty()) writeIni("old/system/sysdat.ini", {{"SrchSetting-0", search}});
    }

    cGridColumnValidity validity_;
};

TEST_F(GridColumnValidityTest, ReadColumnSettings) {
    struct Case {
        const char* what;
        QStringList option, area, search;
        qint16 bCode, evaluation, walk, forceDisp;
        long error;
    };
    // The bounds 32767 and -32768 still fit the 16-bit fields. 40000 does not, and must raise
    // error 6, the overflow error.
    const Case cases[] = {
        {"all given",
         {"BCodeMode=1", "EvaluationFunction=1"},
         {"WalkMode=2"},
         {"ForceDisp=1"},
         1,
         1,
         2,
         1,
         0},
        {"no files", {}, {}, {}, 0, 0, 0, 0, 0},
        {"missing keys", {"Other=1"}, {"Other=1"}, {"Other=1"}, 0, 0, 0, 0, 0},
        {"16-bit bounds", {"BCodeMode=32767", "EvaluationFunction=-32768"}, {}, {}, 32767, -32768, 0, 0, 0},
        {"outside 16 bits", {"BCodeMode=40000"}, {}, {}, 0, 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        settings(c.option, c.area, c.search);
        cGridColumnValidity v;
        v.setOldApplicationPath(win("old"));
        // Starts from a value that no case expects. Where WalkMode is missing, the read must bring
        // it back to 0, not leave the 5 standing.
        v.setWalkMode(5);
        EXPECT_EQ(errorOf([&] { v.ReadColumnSettings(); }), c.error) << c.what;
        // After a failed read only the error number is checked, not the modes.
        if (c.error != 0) continue;
        EXPECT_EQ(v.BCodeMode(), c.bCode) << c.what;
        EXPECT_EQ(v.EvaluationFunction(), c.evaluation) << c.what;
        EXPECT_EQ(v.WalkMode(), c.walk) << c.what;
        EXPECT_EQ(v.ForceDisp(), c.forceDisp) << c.what;
    }
}

TEST_F(GridColumnValidityTest, SetGridColumnValidityRewritesTheGridFile) {
    settings({"BCodeMode=1"}, {"WalkMode=1"}, {"ForceDisp=1"});
    const QString grid = "new/System/u01SysGridB0.ini";
    // The old validity entries contradict the expected results: 賃料 must go from 0 to 1 and 物件コード
    // from -1 to 1. The order, width and Edition entries are there to show what survives the
    // rewrite.
    writeIni(grid, {{"Bukken", {"FrozenCol=2", "RowHeight=300"}},
                    {"Bukken-Valid", {"賃料=0", "物件コード=-1"}},
                    {"Bukken-Order", {"号室=1", "賃料=2"}},
                    {"Bukken-Width", {"賃料=1500"}},
                    {"Edition", {"Version_C7Vmr=OK"}}});
    validity_.SetGridColumnValidity("u01", "B0", 0, 0, false);

    const QStringList valid = section(grid, "Bukken-Valid");
    const QStringList validAll = section(grid, "Bukken-ValidAll");
    ASSERT_EQ(valid.size(), 171);
    // BCodeMode=1 makes 物件コード valid and WalkMode=1 switches バス off. 沿線2 is 1 here but 0 in the
    // ValidAll section, so the two sections cannot be copies of each other.
    for (const QString& expected :
         QStringList{"賃料=1", "物件コード=1", "バス=0", "坪賃料=-1", "物件番号=1", "沿線2=1"})
        EXPECT_TRUE(valid.contains(expected)) << expected;
    for (const QString& expected : QStringList{"沿線2=0", "物件コード=1", "バス2=0"})
        EXPECT_TRUE(validAll.contains(expected)) << expected;
    // Only the first two entries are compared, so further columns may follow the ones already
    // ordered.
    EXPECT_EQ(section(grid, "Bukken-Order").mid(0, 2), (QStringList{"号室=1", "賃料=2"}));
    EXPECT_TRUE(section(grid, "Bukken-Width").contains("賃料=1500"));
    // Existing keys keep their place and value, and ClassSync is added behind them.
    EXPECT_EQ(section(grid, "Bukken"), (QStringList{"FrozenCol=2", "RowHeight=300", "ClassSync=0"}));
    EXPECT_EQ(section(grid, "Edition"), QStringList{"Version_C7Vmr=OK"});
    EXPECT_EQ(validity_.WalkMode(), 1) << "settings are read for every grid file";

    // The user grid has no file beforehand, so this call has to create it. Under the same settings
    // バス is now 1, where the master grid got 0.
    validity_.SetGridColumnValidity("u01", "UB0", 0, 0, true);
    const QString user = "new/System/u01SysGridUB0.ini";
    const QStringList userValid = section(user, "Bukken-Valid");
    for (const QString& expected :
         QStringList{"元付業者名=-1", "物件名=1", "面積㎡=0", "物件番号=1", "バス=1"})
        EXPECT_TRUE(userValid.contains(expected)) << expected;
}

TEST_F(GridColumnValidityTest, PreparedManagerNamesTheProgramFolderFiles) {
    cGridManager manager;
    GridFileSetup::Prepare(manager, win("new"), "admin");
    EXPECT_EQ(manager.GridFileDirectory(), win("new\\System"));
    EXPECT_EQ(manager.GridFileBase(), "SysGrid.ini");
    // The key is put together from the user name, the base name and the grid code, with the code
    // placed before the extension: admin, SysGrid, UB1, .ini.
    EXPECT_EQ(GridFileSetup::Key(manager, "UB1"), "adminSysGridUB1.ini");
    EXPECT_EQ(manager.GetMasterColumns(), GridDefaultValidity::InnerMasterColumns());
}
