/*
 * Puts small CP932 layout files into a temporary old installation, runs DoSysCol on it and checks
 * what lands in the new one: grid files with order, width, alignment and validity sections, or
 * merged files that keep their old name. One old layout can yield a standard file and a user file,
 * so many tests look at both. The source and target lists, the log and the captions come from the
 * shared fixture and carry over from one run to the next within a test. A test that runs DoSysCol
 * again therefore clears the source list first. The Version_C7Vmr key under [Edition] is the stamp
 * that decides whether a rerun converts a file again.
 */
#include "layout/GridDefaultValidity.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Cp932.h"
#include "platform/vb/VbError.h"
#include "services/RunShortfalls.h"
#include "tests/fileconv/FileCoreFixture.h"

#include <QFileInfo>
#include <QMap>

namespace {

class GridLayoutTest : public FileCoreFixture {
protected:
    // addOldFile puts the file among those the scan took, then writeIni replaces its content. A
    // file made with writeIni alone is on disk but not in the scan, and one test below depends on
    // that difference.
    QString addOldIni(const QString& relative, const QStringList& lines) {
        const QString path = addOldFile(relative);
        writeIni(path, lines);
        return path;
    }
    // Section and key names are Japanese, so the text is encoded as CP932 before it is written.
    // The final CR LF ends the last line too, so every entry is a complete line.
    static void writeIni(const QString& path, const QStringList& lines) {
        fs::writeFile(path, text::encodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    QString grid(const QString& name) const { return newFolder_ + QStringLiteral("\\System\\") + name; }
    static QStringList section(const QString& file, const QString& name) {
        return profile::getSection(file, name);
    }
    static QString value(const QString& file, const QString& section, const QString& key) {
        return profile::getString(file, section, key, QStringLiteral("<none>"));
    }
    // The column names of a section in file order (the grid manager writes them in their order).
    static QStringList keys(const QString& file, const QString& name) {
        QStringList result;
        // Cuts at the first equals sign, so "賃料=1" gives "賃料".
        for (const QString& line : section(file, name)) result << line.section(u'=', 0, 0);
        return result;
    }
    // Comparing raw bytes also catches a rewrite that keeps the values but changes key order or
    // line ends.
    static QByteArray bytes(const QString& path) { return fs::readFile(path); }

    // A standard and a user layout of the first kind, as an agency leaves them.
    QStringList b0Layout() const {
        // The positions are scattered on purpose, and FrozenCol, RowHeight and the Align keys sit
        // among the columns. Of the standard columns, 物件名=1, 賃料=3, 間取番号=8, 間取=9 and 物件番号=10 keep
        // their places; the pictures, 動画, エリア番号 and NotAColumn do not. The user part sets other
        // values for 賃料 and FrozenCol, so a mix-up between the two parts shows at once.
        return {"[Bukken0]",     "RowHeight=300",  "FrozenCol=2",     "賃料=3",        "物件名=1",
                "写真1=2",       "間取12=4",       "動画=5",          "エリア番号=6",  "画像公開方式=7",
                "間取番号=8",    "間取=9",         "物件番号=10",     "NotAColumn=11", "賃料Align=2",
                "写真1Align=1",  "[Bukken0Width]", "賃料=1500",       "写真1=900",     "NotAColumn=100",
                "[UserBukken0]", "物件番号=2",     "賃料=1",          "FrozenCol=1",   "[UserBukken0Width]",
                "賃料=0",        "[Edition]",      "Version_C6Vmr=OK"};
    }
};

// A settings file is no layout. With nothing to convert the run still succeeds and shows its
// caption, but it writes no count line and does not create the System folder.
TEST_F(GridLayoutTest, NoLayoutFileAnswersTrueWithoutACountLine) {
    addOldIni("system\\SysCfg.ini", {"[Option]", "BCodeMode=1"});
    EXPECT_EQ(core_.DoSysCol(), ProcedureResult::True);
    EXPECT_EQ(captions_->shown(), "コンバート中 → SysCol.ini");
    EXPECT_FALSE(log_.log().contains("count:"));
    EXPECT_FALSE(fs::folderExists(newFolder_ + QStringLiteral("\\System")));
}

TEST_F(GridLayoutTest, AStandardLayoutKeepsTheUsersOrderAlignmentAndWidths) {
    // Makes sure the folder is not there yet, so the conversion has to create it itself.
    ASSERT_FALSE(fs::folderExists(newFolder_ + QStringLiteral("\\System")));
    const QString source = addOldIni("system\\syscolB0.ini", b0Layout());
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    const QString file = grid("SysGridB0.ini");
    const QStringList order = keys(file, "Bukken-Order");
    // The expected columns come from the production list, so the test follows that list when a
    // column is added or removed.
    const QStringList master = GridDefaultValidity::InnerMasterColumns().split(u',');
    ASSERT_EQ(order.size(), master.size());
    // The surviving old positions 1, 3, 8, 9 and 10 close up to 1 to 5 in the same order.
    EXPECT_EQ(order.mid(0, 5), QStringList({"物件名", "賃料", "間取番号", "間取", "物件番号"}));
    // The columns the old layout lacked follow in the master order; 画像公開方式 comes back among them.
    QStringList rest = master;
    for (const QString& name : order.mid(0, 5)) rest.removeOne(name);
    EXPECT_EQ(order.mid(5), rest);
    EXPECT_EQ(section(file, "Bukken-Order").first(), "物件名=1");
    // The first entry is 1 and the last equals the number of columns, so dropped columns leave no
    // gap in the numbering.
    EXPECT_EQ(section(file, "Bukken-Order").last(),
              QStringLiteral("%1=%2").arg(rest.last()).arg(master.size()));
    EXPECT_EQ(value(file, "Bukken-Align", "賃料"), "2");
    // 物件名 has neither an Align key nor a width in the old layout, so it shows the defaults, 9 here
    // and 1005 for the width below. 賃料 has both and keeps them.
    EXPECT_EQ(value(file, "Bukken-Align", "物件名"), "9");
    EXPECT_EQ(value(file, "Bukken-Width", "賃料"), "1500");
    EXPECT_EQ(value(file, "Bukken-Width", "物件名"), "1005");
    EXPECT_EQ(value(file, "Bukken-Width", "NotAColumn"), "<none>");
    // FrozenCol and RowHeight move out of the column list into a section of their own, and
    // ClassSync, which the old layout lacks, is added as 0.
    EXPECT_EQ(section(file, "Bukken"), QStringList({"FrozenCol=2", "RowHeight=300", "ClassSync=0"}));
    EXPECT_EQ(value(file, "Edition", "Version_C6Vmr"), "OK");
    // The new stamp is added next to the old one, which is carried over.
    EXPECT_EQ(value(file, "Edition", "Version_C7Vmr"), "OK");
    EXPECT_EQ(registered(*processedSource_, source)->Action(), 1);
    // Action 1 marks a file that was converted; a file left alone is registered with 0, as the
    // rerun test shows.
    EXPECT_EQ(registered(*processedTarget_, file)->Action(), 1);
    // The old layout is turned into grid files and not also copied under its old name.
    EXPECT_FALSE(fs::fileExists(newFolder_ + QStringLiteral("\\system\\syscolB0.ini")));
    EXPECT_TRUE(log_.log().contains("写真1 -> True"));
    EXPECT_TRUE(log_.log().contains("↑ -> 賃料"));
    // The count is of old layout files, not of files written: this one layout also gives
    // SysGridUB0.ini.
    EXPECT_TRUE(log_.log().contains("DoSysCol - count:1"));
}

TEST_F(GridLayoutTest, AUserLayoutGetsItsOwnFileWithItsOrderWidthsAndHiddenColumns) {
    const QString source = addOldIni("system\\syscolB0.ini", b0Layout());
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    const QString file = grid("SysGridUB0.ini");
    // The user part names 賃料=1 and 物件番号=2; the columns it does not name follow from the third
    // place on.
    EXPECT_EQ(keys(file, "Bukken-Order").mid(0, 3), QStringList({"賃料", "物件番号", "物件分類"}));
    // A width of 0 is how the user hid the column, so it must survive as 0 and not be taken for a
    // missing width.
    EXPECT_EQ(value(file, "Bukken-Width", "賃料"), "0");
    // The standard part says 賃料Align=2, yet the user file gets the default 9. RowHeight is 0 below
    // for the same reason: the user part does not inherit from the standard part.
    EXPECT_EQ(value(file, "Bukken-Align", "賃料"), "9");
    EXPECT_EQ(section(file, "Bukken"), QStringList({"FrozenCol=1", "RowHeight=0", "ClassSync=0"}));
    // The user table decides the validity: 面積㎡ is not offered in a user layout's list.
    EXPECT_EQ(value(file, "Bukken-Valid", "面積㎡"), "0");
    // Validity has a third value, -1, besides 0 and 1, so it must not be read as a plain yes or
    // no.
    EXPECT_EQ(value(file, "Bukken-Valid", "元付業者No"), "-1");
    EXPECT_EQ(value(file, "Bukken-Valid", "賃料"), "1");
    EXPECT_EQ(value(file, "Edition", "Version_C7Vmr"), "OK");
    EXPECT_EQ(registered(*processedTarget_, file)->Action(), 1);
    // The same column is valid in the standard file from the same run, which shows that each of
    // the two files is judged by its own table.
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Bukken-Valid", "面積㎡"), "1");
}

// Read this with the next test, where the same settings are not read. There 物件コード, バス and 評価点 give
// 0, 1 and 0; here they give 1, 0 and 1.
TEST_F(GridLayoutTest, TheOldSettingsSteerTheValidity) {
    addOldIni("system\\SysCfg.ini",
              {"[Option]", "BCodeMode=1", "EvaluationFunction=1", "[Area]", "WalkMode=1"});
    addOldIni("system\\syscolB0.ini", b0Layout());
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Bukken-Valid", "物件コード"), "1");
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Bukken-Valid", "バス"), "0");
    // Bukken-ValidAll is set apart from Bukken-Valid: 評価点 is 0 in the one and 1 in the other.
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Bukken-ValidAll", "評価点"), "0");
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Bukken-Valid", "評価点"), "1");
    // WalkMode turns バス off in the standard file, while the user file keeps it at 1.
    EXPECT_EQ(value(grid("SysGridUB0.ini"), "Bukken-Valid", "バス"), "1");
}

// A settings file the scan did not take (a link to outside the old installation, say) steers nothing:
// the layouts get what a missing file gives.
TEST_F(GridLayoutTest, SettingsFilesTheScanDidNotTakeAreNotRead) {
    const QString system = oldFolder_ + QStringLiteral("\\system\\");
    // The folder is made by hand because no addOldFile call has created it yet, and writeIni only
    // writes the file.
    fs::createFolderPath(system);
    writeIni(system + QStringLiteral("SysCfg.ini"),
             {"[Option]", "BCodeMode=1", "EvaluationFunction=1", "[Area]", "WalkMode=1"});
    writeIni(system + QStringLiteral("SysDat.ini"), {"[SrchSetting-0]", "ForceDisp=1"});
    addOldIni("system\\syscolB0.ini", b0Layout());
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    // These three values are the opposite of those in the test above, so a settings file read by
    // mistake would fail all of them.
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Bukken-Valid", "物件コード"), "0");
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Bukken-Valid", "バス"), "1");
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Bukken-Valid", "評価点"), "0");
}

// Only the middle of the name changes: adminSysColB1 becomes adminSysGridB1, and syscolgb becomes
// SysGridgb with its small letters kept. The layout from b_system ends up in the same System
// folder as the others.
TEST_F(GridLayoutTest, PrefixAndSymbolKeepTheCaseOfTheOldName) {
    const QString source = addOldIni("system\\adminSysColB1.ini", {"[Bukken1]", "賃料=1"});
    addOldIni("b_system\\syscolgb.ini",
              {"[GyoBukken]", "物件番号=2", "賃料=1", "[GyoBukkenWidth]", "賃料=700"});
    addOldIni("system\\syscolTB2.ini", {"[TouBukken2]", "賃料=1"});
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    EXPECT_TRUE(fs::fileExists(grid("adminSysGridB1.ini")));
    // The old file has no user section for this layout, yet a user file is still written and
    // registered.
    EXPECT_TRUE(fs::fileExists(grid("adminSysGridUB1.ini")));
    EXPECT_EQ(registered(*processedTarget_, grid("adminSysGridUB1.ini"))->Action(), 1);
    // GB and the building lists have no user layout.
    EXPECT_EQ(keys(grid("SysGridgb.ini"), "Bukken-Order").mid(0, 2), QStringList({"賃料", "物件番号"}));
    EXPECT_EQ(value(grid("SysGridgb.ini"), "Bukken-Valid", "種別"), "1");
    EXPECT_EQ(value(grid("SysGridgb.ini"), "Bukken-ValidAll", "携帯Webコメント"), "0");
    EXPECT_EQ(value(grid("SysGridgb.ini"), "Bukken-Width", "賃料"), "700");
    EXPECT_FALSE(fs::fileExists(grid("SysGridUgb.ini")));
    EXPECT_TRUE(fs::fileExists(grid("SysGridTB2.ini")));
    EXPECT_FALSE(fs::fileExists(grid("SysGridUTB2.ini")));
    EXPECT_TRUE(log_.log().contains("DoSysCol - count:3"));
}

// One order value that is no number passes its layout over whole, named with its section and key, and
// leaves every file of that layout as it was; the other layouts are converted.
TEST_F(GridLayoutTest, ALayoutWithAnOrderValueThatIsNoNumberIsPassedOverAndNamed) {
    struct Case {
        const char* file;
        QStringList lines;
        const char* named;
    };
    QStringList userBad = b0Layout();
    // Puts the bad value at the end of the user order section. The standard part of the same file
    // stays sound, so the test can show that it is held back as well.
    userBad.insert(userBad.indexOf("[UserBukken0Width]"), "間取=abc");
    // The values fail in different ways: letters, digits too large for a 32-bit integer, and an
    // empty value that replaces a good one. The last case is a layout that keeps its name in the
    // new installation.
    const Case cases[] = {
        {"system\\syscolB0.ini", userBad, "[UserBukken0] 間取=abc"},
        {"system\\syscolB3.ini", {"[Bukken3]", "賃料=99999999999"}, "[Bukken3] 賃料=99999999999"},
        // A key named twice: the later value is the one read.
        {"system\\syscolB1.ini", {"[Bukken1]", "賃料=1", "物件名=2", "賃料="}, "[Bukken1] 賃料="},
        {"system\\syscolS.ini", {"[Send]", "顧客番号=x", "物件名=1"}, "[Send] 顧客番号=x"},
    };
    QStringList sources;
    for (const Case& c : cases) sources << addOldIni(QString::fromUtf8(c.file), c.lines);
    // A sound layout next to the bad ones, to show that the run goes on past them.
    addOldIni("system\\syscolTB0.ini", {"[TouBukken0]", "物件名=2", "賃料=1"});
    const QString user = grid("SysGridUB0.ini");
    // An existing target without a stamp would normally be converted, so unchanged bytes here can
    // only come from passing the layout over.
    writeIni(addNewFile("System\\SysGridUB0.ini"), {"[Bukken]", "FrozenCol=7"});
    const QByteArray userBefore = bytes(user);
    const QString send = newFolder_ + QStringLiteral("\\system\\syscolS.ini");
    writeIni(addNewFile("system\\syscolS.ini"), {"[Send]", "賃料=1"});
    const QByteArray sendBefore = bytes(send);

    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    // A passed-over layout is reported as a shortfall and a warning; it is not an error entry, and
    // the run still returns True.
    EXPECT_FALSE(log_.result().contains("【Err.Number】")) << log_.result().toStdString();
    ASSERT_EQ(Shortfalls().Lines().size(), 4) << Shortfalls().Lines().join("\n").toStdString();
    for (int i = 0; i < 4; ++i) {
        // Shortfalls come in the order the files were added, so index i fits both sources and
        // cases. The same line must appear in the result and, behind its prefix, in the log.
        const QString line = Shortfalls().Lines().at(i);
        EXPECT_TRUE(
            line.startsWith(fs::displayPath(sources.at(i)) + " の " + QString::fromUtf8(cases[i].named)))
            << line.toStdString();
        EXPECT_TRUE(log_.result().contains(line));
        EXPECT_TRUE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoSysCol] " + line));
        // A layout passed over is not entered as processed.
        EXPECT_EQ(registered(*processedSource_, sources.at(i)), nullptr);
    }
    EXPECT_EQ(bytes(user), userBefore);
    EXPECT_FALSE(fs::fileExists(grid("SysGridB0.ini")));
    EXPECT_FALSE(fs::fileExists(grid("SysGridB3.ini")));
    EXPECT_FALSE(fs::fileExists(grid("SysGridUB1.ini")));
    EXPECT_EQ(bytes(send), sendBefore);
    EXPECT_EQ(keys(grid("SysGridTB0.ini"), "Bukken-Order").mid(0, 2), QStringList({"賃料", "物件名"}));
    // The four layouts passed over are counted along with the one converted.
    EXPECT_TRUE(log_.log().contains("DoSysCol - count:5"));
}

// Entries with equal positions come out in reverse order of adding. A=3, B=1, C=3, D=2, E=1 become
// E=1, B=2, D=3, C=4, A=5. A stable sort would give B, E, D, A, C and so change the column order
// users see.
TEST_F(GridLayoutTest, EqualPositionsFallAsTheOrderSortLeavesThem) {
    cGroupItem group;
    for (const auto& [key, position] : std::initializer_list<std::pair<const char*, int>>{
             {"A", 3}, {"B", 1}, {"C", 3}, {"D", 2}, {"E", 1}, {"RowHeight", 300}, {"AAlign", 7}})
        group.cSubItems().Add(QString::fromUtf8(key), QString())->setValue(position);
    core_.RenumberColumns(group);
    QStringList byValue;
    // Looks for the new positions 1 to 5 in turn. A gap or a position given twice would make the
    // list differ from the expected one.
    for (int n = 1; n <= 5; ++n)
        for (const cSubItemPtr& e : group.cSubItems())
            if (e->Value().toInt() == n && !e->Key().endsWith("Align") && e->Key() != "RowHeight")
                byValue << e->Key();
    EXPECT_EQ(byValue, QStringList({"E", "B", "D", "C", "A"}));
    // RowHeight and the Align keys share the group with the columns but are no positions, so
    // renumbering must leave their values alone.
    EXPECT_EQ(group.cSubItems().FindItem(0, QStringLiteral("RowHeight"))->Value().toInt(), 300);
    EXPECT_EQ(group.cSubItems().FindItem(0, QStringLiteral("AAlign"))->Value().toInt(), 7);
}

TEST_F(GridLayoutTest, SameNamedLayoutsMergeTheirSectionsAndDropPicturesFromTheSendList) {
    const QString send = addOldIni(
        "system\\syscolS.ini", {"[Send]", "顧客番号=4", "写真1=1", "賃料=3", "動画=2", "賃料Align=2",
                                "写真1Align=1", "[SendWidth]", "写真1=900", "賃料=1200", "[Other]", "Old=1"});
    addOldIni("system\\syscolT0.ini",
              {"[Tou0]", "写真1=2", "棟番号=5", "写真1Align=1", "[Tou0Width]", "写真1=800"});
    addOldIni("system\\syscolC.ini",
              {"[Cust]", "氏名=2", "[CustWidth]", "氏名=1600", "[Edition]", "Version_C6Vmr=OK"});
    const QString target = newFolder_ + QStringLiteral("\\system\\syscolS.ini");
    // The target exists without a stamp, so it is merged. It brings a column the old file lacks
    // and an [Other] section of its own.
    writeIni(addNewFile("system\\syscolS.ini"), {"[Send]", "賃料=1", "新列=9", "[Other]", "New=1"});
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    // With 写真1 and 動画 gone, 賃料=3 and 顧客番号=4 become 1 and 2. The old 賃料 replaces the value in the
    // target, and 新列, which only the target has, stays with its 9.
    EXPECT_EQ(section(target, "Send"), QStringList({"顧客番号=2", "賃料=1", "賃料Align=2", "新列=9"}));
    EXPECT_EQ(section(target, "SendWidth"), QStringList({"賃料=1200"}));
    // [Other] is not a layout section, so the old entry is not brought over and the target keeps
    // its own.
    EXPECT_EQ(section(target, "Other"), QStringList({"New=1"}));
    EXPECT_EQ(value(target, "Edition", "Version_C7Vmr"), "OK");
    EXPECT_EQ(registered(*processedTarget_, target)->Action(), 1);
    const QString tou = newFolder_ + QStringLiteral("\\system\\syscolT0.ini");
    // The Tou0 list keeps its picture column with its alignment and width, unlike the send list;
    // its positions 2 and 5 still close up to 1 and 2.
    EXPECT_EQ(section(tou, "Tou0"), QStringList({"写真1=1", "棟番号=2", "写真1Align=1"}));
    EXPECT_EQ(section(tou, "Tou0Width"), QStringList({"写真1=800"}));
    EXPECT_EQ(value(newFolder_ + QStringLiteral("\\system\\syscolC.ini"), "CustWidth", "氏名"), "1600");
    EXPECT_EQ(value(newFolder_ + QStringLiteral("\\system\\syscolC.ini"), "Edition", "Version_C6Vmr"), "OK");
    EXPECT_TRUE(registered(*processedSource_, send));
}

TEST_F(GridLayoutTest, AStampedSameNamedFileIsLeftAloneUnlessForced) {
    addOldIni("system\\syscolC.ini", {"[Cust]", "氏名=2"});
    const QString target = addNewFile("system\\syscolC.ini");
    // The stamp alone protects this file: 氏名=7 differs from the old value 2, so a conversion would
    // be visible.
    writeIni(target, {"[Cust]", "氏名=7", "[Edition]", "Version_C7Vmr=OK"});
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    EXPECT_EQ(value(target, "Cust", "氏名"), "7");
    EXPECT_TRUE(details_->shown().endsWith(" を除外しました。"));
    core_.setForceOverride(true);
    // Empties the list of handled sources, so that the second run differs from a fresh one only in
    // the force setting.
    processedSource_->Clear();
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    EXPECT_EQ(value(target, "Cust", "氏名"), "2");
}

// A rerun looks at the grid files themselves: what the user set since the first run stays.
TEST_F(GridLayoutTest, ARerunLeavesStampedGridFilesAsTheUserLeftThem) {
    addOldIni("system\\syscolB0.ini", b0Layout());
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    // Stands for a change made by the user after the conversion. The bytes are taken after it, so
    // the rerun must keep 2222 and not go back to 1500.
    profile::writeString(grid("SysGridB0.ini"), "Bukken-Width", "賃料", "2222");
    const QByteArray standard = bytes(grid("SysGridB0.ini"));
    const QByteArray user = bytes(grid("SysGridUB0.ini"));

    // Clearing both lists leaves the stamps in the files as the only sign of the earlier run.
    auto rerun = [&] {
        processedSource_->Clear();
        processedTarget_->Clear();
        return core_.DoSysCol();
    };
    ASSERT_EQ(rerun(), ProcedureResult::True);
    EXPECT_EQ(bytes(grid("SysGridB0.ini")), standard);
    EXPECT_EQ(bytes(grid("SysGridUB0.ini")), user);
    EXPECT_EQ(registered(*processedTarget_, grid("SysGridUB0.ini"))->Action(), 0);
    EXPECT_TRUE(details_->shown().endsWith(" を除外しました。"));

    // A user file that lost its stamp is converted again, and its standard file with it.
    profile::deleteKey(grid("SysGridUB0.ini"), "Edition", "Version_C7Vmr");
    ASSERT_EQ(rerun(), ProcedureResult::True);
    EXPECT_EQ(value(grid("SysGridUB0.ini"), "Edition", "Version_C7Vmr"), "OK");
    // The standard file still had its stamp, but it is written again together with the user file,
    // so the width 2222 gives way to the old 1500.
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Bukken-Width", "賃料"), "1500");
}

// A layout gone after the scan is looked at once for each grid file it writes; it is one file missing.
TEST_F(GridLayoutTest, AVanishedLayoutIsNamedOnce) {
    const QString source = addOldIni("system\\syscolB0.ini", b0Layout());
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    // The file leaves the disk but stays in the scan's list, which is the state this test needs.
    fs::deleteFile(source);
    processedSource_->Clear();
    processedTarget_->Clear();
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    EXPECT_EQ(Shortfalls().Lines(),
              (QStringList{"[cZelkFileConvertCore.DoSysCol] 一覧の作成後に見つからなくなったファイル 1 "
                           "個は処理しませんでした。",
                           "  " + fs::displayPath(source)}));
}

// The second file gives no position for 賃料, yet 賃料 stays second, so the first file's entry is
// kept. Where both files set a value, as with the width of 賃料, the later 200 replaces 100.
TEST_F(GridLayoutTest, TwoOldFilesOfOneNameFeedOneGridFileTheLaterWinning) {
    addOldIni("system\\syscolB3.ini", {"[Bukken3]", "賃料=1", "物件名=2", "[Bukken3Width]", "賃料=100"});
    addOldIni("system\\sub\\syscolB3.ini", {"[Bukken3]", "物件名=1", "[Bukken3Width]", "賃料=200"});
    ASSERT_EQ(core_.DoSysCol(), ProcedureResult::True);
    EXPECT_EQ(keys(grid("SysGridB3.ini"), "Bukken-Order").mid(0, 2), QStringList({"物件名", "賃料"}));
    EXPECT_EQ(value(grid("SysGridB3.ini"), "Bukken-Width", "賃料"), "200");
}

// A layout file is replaced once for all it takes from the old one, its stamp included.
TEST_F(GridLayoutTest, EachLayoutFileIsReplacedOnceForItsWholeConversion) {
    addOldIni("system\\syscolB0.ini", b0Layout());
    addOldIni("system\\syscolRE.ini", {"[Reins0]", "a=1", "[Reins1Width]", "a=2", "[Reins5]", "b=1"});
    writeIni(addNewFile("system\\syscolRE.ini"), {"[Reins0]", "c=1"});
    QMap<QString, int> replaced;
    // The hook sees the target of each replacement and counts by file name. Comparing the whole
    // map afterwards also rules out a replacement of some other file.
    fs::setReplaceHook(
        [&](const QString&, const QString& target) { ++replaced[QFileInfo(target).fileName()]; });
    const ProcedureResult result = core_.DoSysCol();
    // The hook holds a reference to a local map, so it is removed before the first ASSERT, which
    // can leave the test early.
    fs::setReplaceHook({});
    ASSERT_EQ(result, ProcedureResult::True);
    EXPECT_EQ(replaced,
              (QMap<QString, int>{{"SysGridB0.ini", 1}, {"SysGridUB0.ini", 1}, {"syscolRE.ini", 1}}));
    const QString reins = newFolder_ + QStringLiteral("\\system\\syscolRE.ini");
    // a comes from the old file and c from the new one; the single replacement carries both,
    // together with the other sections and the stamp.
    EXPECT_EQ(section(reins, "Reins0"), QStringList({"a=1", "c=1"}));
    EXPECT_EQ(section(reins, "Reins5"), QStringList({"b=1"}));
    EXPECT_EQ(value(reins, "Edition", "Version_C7Vmr"), "OK");
    EXPECT_EQ(value(grid("SysGridUB0.ini"), "Bukken-Width", "賃料"), "0");
}

// A layout whose replacement fails ends in the error entry with its file as it was and not registered;
// the layouts converted before it stay converted.
TEST_F(GridLayoutTest, AFailedLayoutReplacementLeavesTheFileAsItWas) {
    addOldIni("system\\syscolB0.ini", b0Layout());
    const QString user = grid("SysGridUB0.ini");
    writeIni(addNewFile("System\\SysGridUB0.ini"), {"[Bukken]", "FrozenCol=7"});
    const QByteArray before = bytes(user);
    // Fails just the user file. The standard file of the same layout goes through, so the test
    // sees a conversion that stops halfway.
    fs::setReplaceHook([](const QString&, const QString& target) {
        if (target.endsWith("SysGridUB0.ini")) vb::raise(61, "disk full");
    });
    const ProcedureResult result = core_.DoSysCol();
    fs::setReplaceHook({});
    EXPECT_EQ(result, ProcedureResult::False);
    EXPECT_TRUE(log_.result().contains("【Err.Number】61"));
    // The entry names the layout file in hand.
    EXPECT_TRUE(
        log_.result().contains("【Err.File】" + fs::displayPath(oldFolder_ + "\\system\\syscolB0.ini")))
        << log_.result().toStdString();
    // The failure comes before the target is changed, so the earlier content is still there byte
    // for byte.
    EXPECT_EQ(bytes(user), before);
    EXPECT_EQ(value(user, "Bukken", "FrozenCol"), "7");
    EXPECT_EQ(registered(*processedTarget_, user), nullptr);
    // The standard file was finished and registered before the failure, and it is not rolled back.
    EXPECT_EQ(value(grid("SysGridB0.ini"), "Edition", "Version_C7Vmr"), "OK");
    EXPECT_EQ(registered(*processedTarget_, grid("SysGridB0.ini"))->Action(), 1);
}

}  // namespace
