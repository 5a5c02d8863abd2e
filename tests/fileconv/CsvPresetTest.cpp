/*
 * Tests how saved CSV output presets are moved from the old version's column lists to the new
 * one's. A preset stores columns as positions, so the core turns each old position into a name
 * through the old list and that name into a position in the new list. The fixture loads both lists
 * first; a test then writes a preset, calls DoCsvOutput and reads back the resulting file, the
 * logs and the processed lists. An empty argument converts the presets found in the old
 * installation into the new folder, while a path converts that one file in place after a backup.
 * The second fixture covers the in-place case, where order matters: the backup must exist before
 * the change, and the stamp must not appear without the translation.
 */
#include "fileconv/CsvPresetQueries.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/RunShortfalls.h"
#include "services/mShlwVB.h"
#include "tests/fileconv/SettingsFileFixture.h"

#include <unistd.h>

namespace {

// Holds the old and new column lists, one group for each preset kind from 0 to 4. They are loaded
// before each test body, so a test can look up real positions with oldAt and newAt instead of
// fixing numbers that would break when the schema fixture changes.
class CsvPresetTest : public SettingsFileFixture {
protected:
    void SetUp() override { core_.LoadCsvFieldGroups(oldLists_, newLists_); }

    QStringList names(const cGroupItemsPtr& lists, int kind) const {
        QStringList result;
        // Kinds count from 0 but the groups are read from 1, so kind 0 is Item(1) and kind 4 is
        // Item(5). The order of the result is the order of the positions stored in presets.
        for (const cSubItemPtr& column : lists->Item(kind + 1)->cSubItems()) result << column->Name();
        return result;
    }
    // The position is zero-based and is -1 when the column is absent. A misspelled name would
    // therefore write Field1=-1, which the conversion keeps as it is, instead of stopping the test
    // here.
    int oldAt(int kind, const QString& name) const { return int(names(oldLists_, kind).indexOf(name)); }
    int newAt(int kind, const QString& name) const { return int(names(newLists_, kind).indexOf(name)); }
    // A preset of the given Fields lines under a Count.
    static QStringList preset(const QString& count, const QStringList& fields) {
        QStringList lines = {QStringLiteral("[SetCount]")};
        // A null count leaves the Count line out altogether, which is a different case from a
        // count that is present but unreadable. An empty string that is not null would still write
        // "Count=".
        if (!count.isNull()) lines << QStringLiteral("Count=") + count;
        lines << QStringLiteral("Name=一覧") << QStringLiteral("[Fields]") << fields;
        lines << QStringLiteral("[Type]") << QStringLiteral("Quote=1") << QStringLiteral("[Other]")
              << QStringLiteral("Kept=1");
        return lines;
    }
    QString newPreset(const QString& relative) const { return newFolder_ + QStringLiteral("\\") + relative; }

    cGroupItemsPtr oldLists_;
    cGroupItemsPtr newLists_;
};

TEST_F(CsvPresetTest, PropertyQueryNamesTheNewListsHundredSeventyOneColumns) {
    const QStringList list = names(newLists_, 0);
    // This must be an ASSERT, since first() and last() below need a list that is not empty.
    ASSERT_EQ(list.size(), 171);
    EXPECT_EQ(list.first(), "物件分類");
    EXPECT_EQ(list.last(), "フリーテキスト");
    // Qualified columns are reported by their own name, so that the old and new lists meet.
    EXPECT_EQ(newAt(0, "諸費用名1"), 123);
    // The columns from 諸費用名1 at 123 to オーナー携帯電話 at 148 make a run of 26. The old list is expected
    // to hold a run of the same length, though at another place.
    EXPECT_EQ(newAt(0, "オーナー携帯電話"), 148);
    EXPECT_TRUE(core_.PropertySql().startsWith("SELECT 物件分類,物件番号,"));
    EXPECT_TRUE(core_.PropertySql().endsWith(" WHERE 物件番号=0"));
}

TEST_F(CsvPresetTest, OldPropertyListTakesTheFourteenLateColumnsLast) {
    const QStringList list = names(oldLists_, 0);
    const QStringList& late = CsvPresetQueries::LateColumns();
    // The lookups below count back from the end by as much as 40, so a shorter list has to stop
    // the test before at() is given a negative index.
    ASSERT_GT(list.size(), 40);
    EXPECT_EQ(list.mid(list.size() - 14), late);
    for (const QString& name : late) EXPECT_EQ(list.count(name), 1) << name.toStdString();
    // The view columns follow the table's own, before the late ones.
    EXPECT_EQ(list.at(list.size() - 15), "オーナー携帯電話");
    // Counting from the end, the fourteen late columns take the last places and the view columns
    // stand before them, from size - 40 to size - 15. That is 40 - 15 + 1 = 26 columns, the same
    // run as 123 to 148 in the new list.
    EXPECT_EQ(list.at(list.size() - 40), "諸費用名1");
    EXPECT_EQ(list.first(), names(oldLists_, 0).first());
}

TEST_F(CsvPresetTest, EveryKindHasAFieldListInBothDatabases) {
    // Kind 0 is left out because the two tests above check it in detail.
    for (int kind = 1; kind < 5; ++kind) {
        EXPECT_FALSE(names(oldLists_, kind).isEmpty()) << kind;
        EXPECT_FALSE(names(newLists_, kind).isEmpty()) << kind;
    }
    EXPECT_EQ(names(oldLists_, 3).mid(names(oldLists_, 3).size() - 4),
              QStringList({"通常", "部屋止", "商談中", "成約済"}));
    EXPECT_TRUE(names(newLists_, 1).contains("顧客番号"));
    EXPECT_TRUE(names(newLists_, 4).contains("業者No"));
}

TEST_F(CsvPresetTest, WithoutThePropertyQueryTheRunFailsThroughItsEntry) {
    // This core gets the same databases, folders and processed lists as a working one, but
    // LoadCsvFieldGroups is not called on it. The preset added below is valid, so the missing
    // column lists are what makes the run fail.
    cZelkFileConvertCore bare;
    bare.setConvertEdition(2);
    bare.setOldDatabase(oldDb_);
    bare.setNewDatabase(newDb_);
    bare.setOldApplicationFiles(scanned_);
    bare.setOldApplicationPath(oldFolder_);
    bare.setProcessedSourceFiles(processedSource_);
    bare.setProcessedTargetFiles(processedTarget_);
    addOldIni("system\\output\\a.set", preset("1", {"Field1=1"}));
    // The failure comes back as a result value and a log entry, not as an exception that reaches
    // the caller, and no half-made preset is left in the new folder.
    EXPECT_EQ(bare.DoCsvOutput(QString()), ProcedureResult::False);
    EXPECT_TRUE(log_.result().contains("【Err.Number】"));
    EXPECT_FALSE(fs::fileExists(newPreset("system\\output\\a.set")));
}

// Each old position is translated through its column's name, whatever the kind.
TEST_F(CsvPresetTest, PositionsGoToTheirNamesAndBack) {
    struct Case {
        int kind;
        const char* extension;
        const char* column;
    };
    // Each kind appears at least once, and kind 0 three times with columns from different parts of
    // its list. The column name is also used as the file name, so names must not repeat within one
    // extension.
    const Case cases[] = {{0, "set", "賃料"},      {0, "set", "担当者"},    {0, "set", "諸費用額2"},
                          {1, "set1", "顧客番号"}, {2, "set2", "物件番号"}, {3, "set3", "成約済"},
                          {4, "set4", "業者No"}};
    for (const Case& c : cases) {
        const QString relative = QStringLiteral("system\\output\\%1.%2")
                                     .arg(QString::fromUtf8(c.column), QString::fromUtf8(c.extension));
        addOldIni(relative, preset("1", {QStringLiteral("Field1=%1").arg(oldAt(c.kind, c.column))}));
    }
    ASSERT_EQ(core_.DoCsvOutput(QString()), ProcedureResult::True);
    for (const Case& c : cases) {
        const QString target =
            newPreset(QStringLiteral("system\\output\\%1.%2")
                          .arg(QString::fromUtf8(c.column), QString::fromUtf8(c.extension)));
        const int position = value(target, "Fields", "Field1").toInt();
        // The new position is turned back into a name instead of being compared with a number. An
        // old position copied over unchanged would fail here wherever the two lists differ.
        EXPECT_EQ(names(newLists_, c.kind).value(position), QString::fromUtf8(c.column));
        EXPECT_EQ(value(target, "Edition", "Version_C7Vmr"), "OK");
    }
    EXPECT_TRUE(log_.log().contains("DoCsvOutput - count:7"));
}

// The schema's new lists hold every old column, so the lists here are made by hand.
TEST_F(CsvPresetTest, ColumnsTheNewListLacksAreDroppedAndTheFieldsRenumbered) {
    cGroupItems oldLists;
    cGroupItems newLists;
    auto list = [](cGroupItems& lists, const QStringList& names) {
        cGroupItem& group = *lists.Add("0", QString());
        // Name and index are set together so that an entry's index equals its place in the list,
        // which is the number a Field line stores.
        for (int i = 0; i < names.size(); ++i) group.cSubItems().Add(QString(), names.at(i))->setIndex(i);
    };
    list(oldLists, {"物件番号", "旧列", "賃料"});
    // The padded " 賃料 " must still match 賃料 from the old list, so names have to be compared
    // without their surrounding blanks.
    list(newLists, {" 賃料 ", "新列", "物件番号"});
    cGroupItem fields;
    for (const auto& [key, position] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Field1", "0"}, {"Field2", "1"}, {"All", "1"}, {"Field3", "2"}, {"Field4", "7"}})
        fields.cSubItems().Add(QString::fromUtf8(key), QString())->setValue(QString::fromUtf8(position));
    // Field1=0 is 物件番号, now at 2. Field2=1 is 旧列, which the new list lacks, so it goes. Field3=2
    // is 賃料, now at 0, and moves up to become Field2. Field4=7 lies past the three old columns and
    // goes too. All=1 is no position: it keeps its value and its place between the fields, and is
    // not counted, so the result is 2.
    EXPECT_EQ(core_.ConvertCsvFields(fields, 4, 0, oldLists, newLists, false), 2);
    QStringList lines;
    for (const cSubItemPtr& entry : fields.cSubItems())
        lines << entry->Key() + "=" + entry->Value().toString();
    EXPECT_EQ(lines, QStringList({"Field1=2", "All=1", "Field2=0"}));
    EXPECT_TRUE(log_.log().contains("旧(0):旧列(1)"));
    EXPECT_TRUE(log_.log().contains("新(0):賃料(0)"));
    // The log shows the two stages: kept entries are first gathered in a temporary group, then put
    // back into the original one under their new numbers. All goes through the same stages as the
    // fields.
    EXPECT_TRUE(log_.log().contains("仮グループに登録:All"));
    EXPECT_TRUE(log_.log().contains("元のグループに再セット:Field2"));
}

TEST_F(CsvPresetTest, TheConvertedPresetMergesItsSectionsWithTheNewOne) {
    // No column stands at 9999, so the middle field is dropped. The third one then has to close
    // the gap as Field2, and the count has to fall from 3 to 2 to agree with it.
    addOldIni("system\\output\\a.set",
              preset("3", {QStringLiteral("Field1=%1").arg(oldAt(0, "物件番号")), "Field2=9999",
                           QStringLiteral("Field3=%1").arg(oldAt(0, "賃料"))}));
    ASSERT_EQ(core_.DoCsvOutput(QString()), ProcedureResult::True);
    const QString target = newPreset("system\\output\\a.set");
    EXPECT_EQ(section(target, "Fields"), QStringList({QStringLiteral("Field1=%1").arg(newAt(0, "物件番号")),
                                                      QStringLiteral("Field2=%1").arg(newAt(0, "賃料"))}));
    EXPECT_EQ(value(target, "SetCount", "Count"), "2");
    EXPECT_EQ(value(target, "SetCount", "Name"), "一覧");
    EXPECT_EQ(value(target, "Type", "Quote"), "1");
    EXPECT_EQ(value(target, "Other", "Kept"), "<none>");
    EXPECT_TRUE(log_.log().contains(QStringLiteral("旧(0):賃料(%1)").arg(oldAt(0, "賃料"))));
    EXPECT_TRUE(log_.log().contains(QStringLiteral("新(0):賃料(%1)").arg(newAt(0, "賃料"))));
}

// The sections, the count and the stamp go into the new preset as one replacement.
TEST_F(CsvPresetTest, APresetIsReplacedOnceWithItsStamp) {
    addOldIni("system\\output\\a.set",
              preset("2", {QStringLiteral("Field1=%1").arg(oldAt(0, "物件番号")), "Field2=9999"}));
    const QString target = newPreset("system\\output\\a.set");
    // The target exists beforehand with other values, so the test sees a real replacement: Count
    // goes from 0 to 1 and Quote from 0 to 1.
    writeIni(addNewFile("system\\output\\a.set"), {"[SetCount]", "Count=0", "[Type]", "Quote=0"});
    QStringList replaced;
    fs::setReplaceHook([&](const QString&, const QString& native) { replaced << native; });
    const ProcedureResult result = core_.DoCsvOutput(QString());
    // The hook holds a reference to the local list, so it is removed before the first ASSERT. A
    // failed ASSERT leaves the test at once and would otherwise leave a hook pointing at a dead
    // variable.
    fs::setReplaceHook({});
    ASSERT_EQ(result, ProcedureResult::True);
    // A single entry proves that no reader can meet the new fields with the old count, or
    // translated fields without their stamp.
    EXPECT_EQ(replaced, QStringList({fs::toNative(target)}));
    EXPECT_EQ(section(target, "SetCount"), QStringList({"Count=1", "Name=一覧"}));
    EXPECT_EQ(section(target, "Fields"),
              QStringList({QStringLiteral("Field1=%1").arg(newAt(0, "物件番号"))}));
    EXPECT_EQ(value(target, "Type", "Quote"), "1");
    EXPECT_EQ(value(target, "Edition", "Version_C7Vmr"), "OK");
}

TEST_F(CsvPresetTest, AllNegativesAndMeijinImagePathsKeepTheirValues) {
    const QStringList fields = {"Field1=-1", "All=1", "Field2=300", "Field3=305",
                                QStringLiteral("Field4=%1").arg(oldAt(0, "賃料"))};
    // The same fields are written under two file names, because the name decides how 300 and 305
    // are read. In meijin.set they are image paths and stay, giving a count of 4. In other.set
    // they are positions without a column and are dropped, which leaves -1 and 賃料 and a count of
    // 2.
    addOldIni("output\\meijin.set", preset("4", fields));
    addOldIni("output\\other.set", preset("4", fields));
    ASSERT_EQ(core_.DoCsvOutput(QString()), ProcedureResult::True);
    const QString rent = QString::number(newAt(0, "賃料"));
    EXPECT_EQ(section(newPreset("output\\meijin.set"), "Fields"),
              QStringList({"Field1=-1", "All=1", "Field2=300", "Field3=305", "Field4=" + rent}));
    EXPECT_EQ(value(newPreset("output\\meijin.set"), "SetCount", "Count"), "4");
    EXPECT_TRUE(log_.log().contains("旧(0):写真2(パス)(305)"));
    EXPECT_TRUE(log_.log().contains("空フィールド"));
    // Elsewhere 300 and 305 are positions like any other, and the old list has none so far out.
    ASSERT_LT(names(oldLists_, 0).size(), 300);
    EXPECT_EQ(section(newPreset("output\\other.set"), "Fields"),
              QStringList({"Field1=-1", "All=1", "Field2=" + rent}));
    EXPECT_EQ(value(newPreset("output\\other.set"), "SetCount", "Count"), "2");
}

TEST_F(CsvPresetTest, WithoutACountOnlyAllIsCarriedOver) {
    // Without a count no numbered field is taken, even though positions 1 and 2 would be valid.
    // All does not depend on the count and comes through with its value 0.
    addOldIni("system\\output\\a.set", preset(QString(), {"Field1=1", "All=0", "Field2=2"}));
    ASSERT_EQ(core_.DoCsvOutput(QString()), ProcedureResult::True);
    EXPECT_EQ(section(newPreset("system\\output\\a.set"), "Fields"), QStringList({"All=0"}));
}

// Field lines beyond the count are left over from a longer preset: they never stand in for a
// column that was dropped.
TEST_F(CsvPresetTest, FieldLinesBeyondTheCountAreNotTaken) {
    // The count of 2 covers Field1 and the invalid Field2. Dropping Field2 must not pull in
    // Field3, although it names a valid column, so one field is left.
    addOldIni("system\\output\\a.set",
              preset("2", {QStringLiteral("Field1=%1").arg(oldAt(0, "物件番号")), "Field2=9999",
                           QStringLiteral("Field3=%1").arg(oldAt(0, "賃料"))}));
    ASSERT_EQ(core_.DoCsvOutput(QString()), ProcedureResult::True);
    EXPECT_EQ(section(newPreset("system\\output\\a.set"), "Fields"),
              QStringList({QStringLiteral("Field1=%1").arg(newAt(0, "物件番号"))}));
}

TEST_F(CsvPresetTest, ANewPresetsExtraFieldsFollowTheConvertedOnes) {
    addOldIni("system\\output\\a.set1", preset("1", {QStringLiteral("Field1=%1").arg(oldAt(1, "顧客番号"))}));
    // The converted preset is laid over the existing one key by key. Field1 is overwritten, while
    // Field2 and Field3 stay as lines beyond the new count of 1. Mode stays because the old preset
    // has no such key, and Name is inserted ahead of it.
    const QString target = addNewIni("system\\output\\a.set1", {"[SetCount]", "Count=3", "Mode=2", "[Fields]",
                                                                "Field1=1", "Field2=2", "Field3=3"});
    ASSERT_EQ(core_.DoCsvOutput(QString()), ProcedureResult::True);
    EXPECT_EQ(section(target, "Fields"),
              QStringList({QStringLiteral("Field1=%1").arg(newAt(1, "顧客番号")), "Field2=2", "Field3=3"}));
    EXPECT_EQ(section(target, "SetCount"), QStringList({"Count=1", "Name=一覧", "Mode=2"}));
}

TEST_F(CsvPresetTest, TheWholeTreeRunFindsPresetsInAnyFolderAndDropsTheBranchPrefix) {
    addOldIni("system\\output\\list.set3",
              preset("1", {QStringLiteral("Field1=%1").arg(oldAt(3, "成約済"))}));
    // The prefixes b_ and t_ are cut from the first folder name, so b_output\x.set lands in
    // output\x.set and t_system\output\Y.SET in system\output\Y.SET.
    addOldIni("b_output\\x.set", preset("1", {QStringLiteral("Field1=%1").arg(oldAt(0, "賃料"))}));
    addOldIni("t_system\\output\\Y.SET", preset("1", {QStringLiteral("Field1=%1").arg(oldAt(0, "賃料"))}));
    ASSERT_EQ(core_.DoCsvOutput(QString()), ProcedureResult::True);
    EXPECT_EQ(value(newPreset("system\\output\\list.set3"), "Fields", "Field1").toInt(), newAt(3, "成約済"));
    EXPECT_EQ(value(newPreset("output\\x.set"), "Fields", "Field1").toInt(), newAt(0, "賃料"));
    // The kind comes from the extension whatever its letter case.
    EXPECT_EQ(value(newPreset("system\\output\\Y.SET"), "Fields", "Field1").toInt(), newAt(0, "賃料"));
    EXPECT_TRUE(registered(*processedTarget_, newPreset("output\\x.set")));
}

TEST_F(CsvPresetTest, AnUnknownNumberedExtensionIsPassedOverAndLogged) {
    const QString odd = addOldIni("system\\output\\x.set5", preset("1", {"Field1=1"}));
    addOldIni("system\\output\\x.set12", preset("1", {"Field1=1"}));
    ASSERT_EQ(core_.DoCsvOutput(QString()), ProcedureResult::True);
    EXPECT_FALSE(fs::fileExists(newPreset("system\\output\\x.set5")));
    EXPECT_FALSE(fs::fileExists(newPreset("system\\output\\x.set12")));
    EXPECT_TRUE(log_.log().contains("【INFO】" + odd +
                                    " はCSV出力設定ファイルの種類が不明なため処理しませんでした。"));
    // The count covers presets that were found, including those passed over: both files are
    // counted although neither is written.
    EXPECT_TRUE(log_.log().contains("DoCsvOutput - count:2"));
    EXPECT_TRUE(details_->shown().endsWith(" を除外しました。"));
}

TEST_F(CsvPresetTest, ACountThatIsNoNumberPassesOnlyThatPresetOver) {
    // The count is a full-width digit three, which looks like a number but is not read as one. The
    // preset is skipped with a message, the run goes on to good.set and still returns True.
    addOldIni("system\\output\\bad.set", preset("３", {"Field1=1"}));
    addOldIni("system\\output\\good.set", preset("1", {QStringLiteral("Field1=%1").arg(oldAt(0, "賃料"))}));
    ASSERT_EQ(core_.DoCsvOutput(QString()), ProcedureResult::True);
    EXPECT_FALSE(fs::fileExists(newPreset("system\\output\\bad.set")));
    EXPECT_EQ(value(newPreset("system\\output\\good.set"), "Fields", "Field1").toInt(), newAt(0, "賃料"));
    EXPECT_TRUE(log_.result().contains("bad.set の Count が数値ではないため処理しませんでした。"));
    EXPECT_FALSE(log_.result().contains("【Err.Number】"));
    EXPECT_TRUE(log_.log().contains("【WARN】"));
}

// Adds a customer preset outside both installations, where there is no new folder to write to, so
// the file itself is changed. Its extension, set1, makes it kind 1.
class OutsidePresetTest : public CsvPresetTest {
protected:
    OutsidePresetTest() : outside_(temp_.windows() + QStringLiteral("elsewhere\\kokyaku.set1")) {
        fs::createFolderPath(temp_.windows() + QStringLiteral("elsewhere"));
        // As the driver wires it: an old installation is a folder with its main database.
        core_.setOldInstallation(OldInstallation(QStringLiteral("C6VmrDB.mdb")));
    }
    // The backup stands in the same folder under the original name with C7Vmr_ in front.
    QString backup() const { return temp_.windows() + QStringLiteral("elsewhere\\C7Vmr_kokyaku.set1"); }
    // 顧客番号, 氏名 and Fax: the old customer list holds 氏名 and Fax elsewhere than the new one.
    QStringList customerFields() const {
        return {QStringLiteral("Field1=%1").arg(oldAt(1, "顧客番号")),
                QStringLiteral("Field2=%1").arg(oldAt(1, "氏名")),
                QStringLiteral("Field3=%1").arg(oldAt(1, "Fax"))};
    }
    QStringList translatedFields() const {
        return {QStringLiteral("Field1=%1").arg(newAt(1, "顧客番号")),
                QStringLiteral("Field2=%1").arg(newAt(1, "氏名")),
                QStringLiteral("Field3=%1").arg(newAt(1, "Fax"))};
    }

    QString outside_;
};

// Guards the tests below. If these columns had the same position in both lists, a preset left
// untouched or translated twice would look just like one translated once.
TEST_F(OutsidePresetTest, TheFixtureMovesTheCustomerColumns) {
    ASSERT_NE(oldAt(1, "氏名"), newAt(1, "氏名"));
    ASSERT_NE(oldAt(1, "Fax"), newAt(1, "Fax"));
    EXPECT_EQ(newAt(1, "紹介者"), -1);
}

TEST_F(OutsidePresetTest, IsBackedUpAndConvertedInPlace) {
    writeIni(outside_, preset("3", customerFields()));
    // The bytes are taken before the run because the file is overwritten; the backup has to match
    // them exactly, not merely hold the same entries.
    const QByteArray before = bytes(outside_);
    ASSERT_EQ(core_.DoCsvOutput(outside_), ProcedureResult::True);
    EXPECT_EQ(bytes(backup()), before);
    EXPECT_EQ(section(outside_, "Fields"), translatedFields());
    // The result page names the file changed outside both installations, and its original.
    EXPECT_TRUE(log_.result().contains(
        fs::displayPath(outside_) +
        " をその場でコンバートしました（元のファイル: " + fs::displayPath(backup()) + "）"))
        << log_.result().toStdString();
    EXPECT_TRUE(Shortfalls().IsEmpty());
    EXPECT_EQ(value(outside_, "Edition", "Version_C7Vmr"), "OK");
    EXPECT_TRUE(log_.log().contains("【INFO】" + outside_ + " を " + backup() + " にバックアップしました。"));
    EXPECT_TRUE(log_.log().contains("【INFO】" + outside_ + " をその場でコンバートしました。"));
    EXPECT_TRUE(log_.log().contains("DoCsvOutput - count:1"));
    EXPECT_TRUE(registered(*processedSource_, outside_));
    // The backup is a by-product, so it is not listed among the converted targets.
    EXPECT_FALSE(registered(*processedTarget_, backup()));
}

TEST_F(OutsidePresetTest, ASecondForcedRunChangesNothingAndKeepsTheBackup) {
    writeIni(outside_, preset("1", {QStringLiteral("Field1=%1").arg(oldAt(1, "顧客番号"))}));
    ASSERT_EQ(core_.DoCsvOutput(outside_), ProcedureResult::True);
    const QByteArray converted = bytes(outside_);
    const QByteArray saved = bytes(backup());

    cGroupItemsPtr source = std::make_shared<cGroupItems>();
    cGroupItemsPtr target = std::make_shared<cGroupItems>();
    // Fresh lists and the override imitate a new forced run. The record of files already processed
    // is gone, so that record cannot be what keeps the preset from being translated again. Action
    // 0 on the new source entry shows that the file was seen but not changed.
    core_.setProcessedSourceFiles(source);
    core_.setProcessedTargetFiles(target);
    core_.setForceOverride(true);
    ASSERT_EQ(core_.DoCsvOutput(outside_), ProcedureResult::True);
    EXPECT_EQ(bytes(outside_), converted);
    EXPECT_EQ(bytes(backup()), saved);
    EXPECT_EQ(registered(*source, outside_)->Action(), 0);
}

// A settings file that handed a preset on vouches for it with its stamp: the preset and its backup
// reach the disk before the settings file's replacement that carries the stamp, even while syncs are
// deferred; a stamped file reaching the disk alone would keep a rerun from converting the preset.
TEST_F(OutsidePresetTest, ASettingsFileIsStampedOnlyOnceThePresetItHandedOnIsOnDisk) {
    writeIni(outside_, preset("3", customerFields()));
    addNewIni("system\\sysdat.ini", {"[OutPutCSV]", "Other=0"});
    // The settings file names the preset by its full path, which is how DoSysDat comes to convert
    // a file outside the installation.
    addOldIni("system\\sysdat.ini", {"[OutPutCSV]", "RegulationsFile_顧客マスタ=" + outside_});
    const QString sysdat = newFolder_ + QStringLiteral("\\system\\sysdat.ini");
    QStringList events;
    fs::setSyncHook([&](const QString& path, int) { events << QStringLiteral("sync ") + path; });
    fs::setReplaceHook(
        [&](const QString&, const QString& target) { events << QStringLiteral("replace ") + target; });
    ProcedureResult result;
    {
        // The inner block ends the deferral while the hooks are still set, so syncs carried out as
        // the scope closes are recorded too, after the "end" event.
        fs::DeferredSync scope;
        result = core_.DoSysDat();
        events << QStringLiteral("end");
    }
    fs::setSyncHook({});
    fs::setReplaceHook({});
    ASSERT_EQ(result, ProcedureResult::True);
    ASSERT_EQ(section(outside_, "Fields"), translatedFields());
    ASSERT_EQ(value(sysdat, "Edition", "Version_C7Vmr"), "OK");
    // The last replacement of the settings file is the one that counts, since it leaves the final
    // stamped content in place.
    const qsizetype stamped = events.lastIndexOf(QStringLiteral("replace ") + fs::toNative(sysdat));
    for (const QString& handedOn : {outside_, backup()}) {
        const qsizetype synced = events.indexOf(QStringLiteral("sync ") + fs::toNative(handedOn));
        // indexOf gives -1 when a file was not synced at all, and -1 would pass the comparison
        // below, so this check has to come with it.
        EXPECT_GE(synced, 0) << handedOn.toStdString() << "\n" << events.join('\n').toStdString();
        EXPECT_LT(synced, stamped) << handedOn.toStdString() << "\n" << events.join('\n').toStdString();
    }
}

TEST_F(OutsidePresetTest, AnExistingBackupIsNeverReplaced) {
    writeIni(outside_, preset("1", {"Field1=1"}));
    // The backup holds other content than the preset, so an overwrite would show. An existing
    // backup may be the sole copy of the original; the conversion goes ahead without making
    // another.
    writeIni(backup(), {"[SetCount]", "Count=9"});
    const QByteArray earlier = bytes(backup());
    ASSERT_EQ(core_.DoCsvOutput(outside_), ProcedureResult::True);
    EXPECT_EQ(bytes(backup()), earlier);
    EXPECT_EQ(value(outside_, "Edition", "Version_C7Vmr"), "OK");
    EXPECT_TRUE(log_.log().contains("は既にあるためバックアップしませんでした。"));
}

// Paths inside the old installation or the program folder belong to the whole-tree run; paths that
// name no preset file are left alone.
TEST_F(OutsidePresetTest, OnlyAnExistingPresetFileOutsideBothInstallationsIsConverted) {
    const QString inOld = addOldIni("system\\output\\a.set", preset("1", {"Field1=1"}));
    const QString inNew = addNewIni("SYSTEM\\output\\b.set", preset("1", {"Field1=1"}));
    const QString text = temp_.windows() + QStringLiteral("elsewhere\\list.txt");
    writeIni(text, preset("1", {"Field1=1"}));
    const QString odd = temp_.windows() + QStringLiteral("elsewhere\\list.set7");
    writeIni(odd, preset("1", {"Field1=1"}));
    const QString folder = temp_.windows() + QStringLiteral("elsewhere\\sub.set");
    fs::createFolderPath(folder);
    // Each path is refused for a different reason: inside the old folder, inside the new one in
    // other letter case, wrong extension, unknown kind number, a folder, and a missing file. Being
    // passed over is not a failure, so each call returns True and leaves no backup behind.
    for (const QString& path :
         {inOld, inNew, text, odd, folder, temp_.windows() + QStringLiteral("none.set")}) {
        const QByteArray before = bytes(path);
        EXPECT_EQ(core_.DoCsvOutput(path), ProcedureResult::True) << path.toStdString();
        EXPECT_EQ(bytes(path), before) << path.toStdString();
        EXPECT_FALSE(fs::fileExists(FindPathName(path, true) + "C7Vmr_" + StripPath(path)))
            << path.toStdString();
    }
    EXPECT_EQ(log_.log().count("旧Ver.フォルダは別途処理します。"), 2);
    EXPECT_TRUE(
        log_.log().contains("【INFO】" + text + " はCSV出力設定ファイルではないため処理しませんでした。"));
    EXPECT_FALSE(log_.log().contains("count:"));
    EXPECT_EQ(processedSource_->Count(), 0);
}

TEST_F(OutsidePresetTest, AnOutsidePresetIsConvertedOncePerRun) {
    writeIni(outside_, preset("1", {QStringLiteral("Field1=%1").arg(oldAt(1, "顧客番号"))}));
    // The override is on and the processed lists are kept between the two calls, as when two
    // settings entries name the same preset within one run.
    core_.setForceOverride(true);
    ASSERT_EQ(core_.DoCsvOutput(outside_), ProcedureResult::True);
    const QByteArray once = bytes(outside_);
    ASSERT_EQ(core_.DoCsvOutput(outside_), ProcedureResult::True);
    EXPECT_EQ(bytes(outside_), once);
}

// A preset kept in another old installation (the original of the copy being converted) is never
// changed there, however its path spells that folder; it is named as left unconverted.
TEST_F(OutsidePresetTest, APresetInsideAnotherOldInstallationIsLeftAloneAndNamed) {
    const QString original = temp_.windows() + QStringLiteral("Original");
    fs::createFolderPath(original + QStringLiteral("\\db"));
    // The folder counts as an old installation because it holds the database file named in the
    // fixture's constructor. The content is plain text, so the file's presence is enough.
    fs::writeFile(original + QStringLiteral("\\db\\C6VmrDB.mdb"), "old main database");
    const QString preset = original + QStringLiteral("\\system\\output\\bukken.set");
    fs::createFolderPath(FindPathName(preset, false));
    writeIni(preset, this->preset("1", {QStringLiteral("Field1=%1").arg(oldAt(0, "賃料"))}));
    // The link leads to the system folder of the other installation, so the third spelling below
    // shows no sign of that folder in its text. Only resolving the path reveals where the preset
    // lies.
    ASSERT_EQ(
        ::symlink(fs::toNative(original + QStringLiteral("\\system")).toUtf8().constData(),
                  fs::toNative(temp_.windows() + QStringLiteral("elsewhere\\linked")).toUtf8().constData()),
        0);
    const QByteArray before = bytes(preset);
    const QStringList spellings = {preset,
                                   temp_.windows() + QStringLiteral("ORIGINAL\\System\\output\\BUKKEN.set"),
                                   temp_.windows() + QStringLiteral("elsewhere\\linked\\output\\bukken.set")};
    for (const QString& path : spellings) {
        SCOPED_TRACE(path.toStdString());
        // Shortfalls are shared across calls, so they are emptied for each spelling; the check for
        // exactly one line would fail on the second pass otherwise.
        Shortfalls().Clear();
        EXPECT_EQ(core_.DoCsvOutput(path), ProcedureResult::True);
        EXPECT_EQ(bytes(preset), before);
        EXPECT_FALSE(fs::fileExists(FindPathName(preset, true) + QStringLiteral("C7Vmr_bukken.set")));
        ASSERT_EQ(Shortfalls().Lines().size(), 1);
        // The message gives the preset as the caller spelled it but the installation by its real
        // path, so the folder reads the same for all three spellings.
        EXPECT_EQ(Shortfalls().Lines().first(),
                  fs::displayPath(path) + " は旧バージョンのフォルダ " + fs::realPath(original) +
                      " の中にあるため、その場でのコンバートをしませんでした。");
        EXPECT_TRUE(log_.result().contains(Shortfalls().Lines().first()));
    }
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoCsvOutput] "));
    EXPECT_EQ(processedSource_->Count(), 0);
}

// Cut off at any replacement of an in-place preset, a conversion leaves it translated once or not at
// all, so that the next run translates it exactly once.
TEST_F(OutsidePresetTest, ARerunAfterAFailureAtAnyReplacementTranslatesOnce) {
    writeIni(outside_, preset("3", customerFields()));
    const QByteArray original = bytes(outside_);
    const QString native = fs::toNative(outside_);
    // Each round makes one later replacement fail, then runs again undisturbed. The loop ends once
    // the first run succeeds, which means that it needed fewer replacements than cut. With one
    // replacement, round 1 fails and round 2 goes through.
    for (int cut = 1;; ++cut) {
        SCOPED_TRACE(cut);
        fs::writeFile(outside_, original);
        // The backup of the previous round has to go, since an existing one is not replaced and
        // would hide a round that fails to save the original.
        if (fs::fileExists(backup())) fs::deleteFile(backup());
        int replaced = 0;
        fs::setReplaceHook([&](const QString&, const QString& target) {
            // Replacements of other files, such as the backup, do not count towards the cut.
            if (target == native && ++replaced == cut) vb::raise(61, outside_);
        });
        const ProcedureResult first = core_.DoCsvOutput(outside_);
        fs::setReplaceHook({});
        // The interrupted run may have recorded the preset as processed. Clearing both lists makes
        // the next call act like a new run instead of skipping the file.
        processedSource_->Clear();
        processedTarget_->Clear();
        ASSERT_EQ(core_.DoCsvOutput(outside_), ProcedureResult::True);
        EXPECT_EQ(section(outside_, "Fields"), translatedFields());
        EXPECT_EQ(bytes(backup()), original);
        processedSource_->Clear();
        processedTarget_->Clear();
        if (first == ProcedureResult::True) break;
    }
}

// A preset the settings name through a link is converted in the file the link leads to: the link
// stays, so whatever else reads that file through it sees the conversion.
TEST_F(OutsidePresetTest, APresetThatIsALinkStaysALinkAndItsFileIsConverted) {
    // The file has the extension ini, while the link is named set1. The kind therefore has to come
    // from the name the caller gives, not from the file behind the link.
    const QString file = temp_.windows() + QStringLiteral("elsewhere\\store\\customers.ini");
    fs::createFolderPath(FindPathName(file, false));
    writeIni(file, preset("3", customerFields()));
    const QByteArray before = bytes(file);
    const QByteArray destination = fs::toNative(file).toUtf8();
    ASSERT_EQ(::symlink(destination.constData(), fs::toNative(outside_).toUtf8().constData()), 0);

    ASSERT_EQ(core_.DoCsvOutput(outside_), ProcedureResult::True);
    // readlink adds no terminating zero. The zeroed buffer and the length reduced by one keep the
    // text terminated.
    char held[4096] = {};
    ASSERT_GT(::readlink(fs::toNative(outside_).toUtf8().constData(), held, sizeof held - 1), 0);
    EXPECT_EQ(QByteArray(held), destination);
    EXPECT_EQ(section(file, "Fields"), translatedFields());
    EXPECT_EQ(value(file, "Edition", "Version_C7Vmr"), "OK");
    // The backup stands beside the link, not beside the file it leads to, and holds that file's
    // earlier content.
    EXPECT_EQ(bytes(backup()), before);
    EXPECT_TRUE(Shortfalls().IsEmpty());
}

// A preset that cannot be written fails with the file named, and the run knows it left it unconverted.
TEST_F(OutsidePresetTest, AReadOnlyPresetFailsNamedAndLeavesTheRunIncomplete) {
    writeIni(outside_, preset("3", customerFields()));
    const QByteArray before = bytes(outside_);
    fs::setReadOnly(outside_, true);
    // Unlike a preset passed over on purpose, one that cannot be written returns False. It is also
    // recorded as a shortfall, so the run can report it as unfinished.
    EXPECT_EQ(core_.DoCsvOutput(outside_), ProcedureResult::False);
    fs::setReadOnly(outside_, false);
    EXPECT_EQ(bytes(outside_), before);
    const QString result = log_.result();
    EXPECT_TRUE(result.contains("【Err.Number】70")) << result.toStdString();
    EXPECT_TRUE(result.contains("【Err.File】" + fs::displayPath(outside_))) << result.toStdString();
    EXPECT_TRUE(
        log_.log().contains("【WARN】[cZelkFileConvertCore.DoCsvOutput] 処理中のファイル: " + outside_));
    ASSERT_EQ(Shortfalls().Lines().size(), 1);
    EXPECT_EQ(Shortfalls().Lines().first(), fs::displayPath(outside_) + " をコンバートできませんでした。");
}

}  // namespace
