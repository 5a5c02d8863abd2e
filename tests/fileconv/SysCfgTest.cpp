/*
 * Checks how DoSysCfg merges old system settings files into those of the new installation. A test
 * writes a new syscfg.ini as the seed and one or more old files, runs the procedure on the
 * fixture's core, then reads the target back and looks at the log, the panels and the lists of
 * processed files. A numbered target such as syscfg01.ini starts as a copy of the seed and is
 * merged afterwards. Tables cover the rules for single values and the sort lists; the other tests
 * cover file selection, two sources for one target, a failed write and abort.
 */
#include "platform/fs/FileSystem.h"
#include "tests/fileconv/SettingsFiles.h"

namespace {

using settings::ini;
using settings::kMissing;
using settings::value;

// The values differ from what the rules produce, so a result shows where it came from: MailMax=100
// is the fallback and not the limit of 300, and UseFtpClient=2 must give way to 0 when the old
// file has no such key. Changing a value here changes expectations in the rule table and in the
// tests below.
const QString kNewSysCfg = QStringLiteral(
    "[SYSTEM]\nSystemName=新\n[Option]\nMailMax=100\nNewOption=1\n[Upload]\nUseFtpClient=2\nFtpMode=passive\n"
    "[Printer]\nMember1=新会員\nLogo=logo.png\n[Area]\nDefault=0\nNewArea=1\n[Ver7]\nTheme=standard\n");

class SysCfgTest : public FileCoreFixture {
protected:
    // The name set on the core must win over both files: the first rule case has 旧製品 in the old
    // file and 新 in the seed, and expects this one.
    SysCfgTest() { core_.setSystemName(QStringLiteral("＠harbel-Velmor")); }
    QString newSysCfg() { return addNewFile(QStringLiteral("system\\syscfg.ini"), ini(kNewSysCfg)); }
    QString target(const QString& name = QStringLiteral("syscfg.ini")) const {
        return newFolder_ + QStringLiteral("\\system\\") + name;
    }
    // "{old}" and "{new}" stand for the two installation folders.
    QString placed(const char* text) const {
        // Needed because the folders are known only at run time, while the tables are built from
        // constant text.
        return QString::fromUtf8(text).replace("{old}", oldFolder_).replace("{new}", newFolder_);
    }
};

// ---- the rules, one old section and one value each ----

struct RuleCase {
    const char* section;
    // May hold several keys separated by "\n", as the cases with ChkBackUp and BackUpName do,
    // since some rules look at two keys together.
    const char* oldLines;  // the old file's section
    const char* key;
    const char* expected;  // nullptr: the key is not in the converted file
};

// Names the section, the old lines and the key, so a failed row can be found in the table without
// counting.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.section << " / " << c.oldLines << " -> " << c.key;
}

class SysCfgRuleTest : public SysCfgTest, public ::testing::WithParamInterface<RuleCase> {};

// The seed always exists here, so a key absent from the old section can still come from the new
// file: [Area] with just Other=1 ends with NewArea=1. The old file is spelled SysCfg.ini and read
// back as syscfg.ini, which relies on file names ignoring case.
TEST_P(SysCfgRuleTest, GivesTheRuledValue) {
    const RuleCase& c = GetParam();
    newSysCfg();
    addOldFile(QStringLiteral("system\\SysCfg.ini"),
               ini(QStringLiteral("[%1]\n%2\n").arg(QString::fromUtf8(c.section), placed(c.oldLines))));
    ASSERT_EQ(core_.DoSysCfg(), ProcedureResult::True) << log_.result().toStdString();
    // A null expectation turns into the marker that the profile read returns for an absent key,
    // which keeps "no such key" apart from "key with an empty value", as for Member5.
    const QString expected = c.expected ? placed(c.expected) : kMissing;
    EXPECT_EQ(value(target(), QString::fromUtf8(c.section), QString::fromUtf8(c.key)), expected);
}

// MailMax shows the pattern: 500 and 300.5 are cut to 300; 0, an empty value and abc fall back to
// the seed's 100; -5 and 250件 stay as written. BackUpName is moved only when the old section has
// ChkBackUp, whether 1 or 0: {old}\b_db\backup becomes {new}\db\backup, an empty value becomes the
// same folder, and D:\backup or {old}\data\backup stay. The Printer rows blank the exact sample
// texts, so a company name with a blank inserted survives.
INSTANTIATE_TEST_SUITE_P(
    Rules, SysCfgRuleTest,
    ::testing::Values(
        RuleCase{"SYSTEM", "SystemName=旧製品", "SystemName", "＠harbel-Velmor"},
        RuleCase{"SYSTEM", "Other=1", "ProgramName", "賃貸営業支援システム"},
        RuleCase{"SYSTEM", "Other=1", "Other", "1"}, RuleCase{"Option", "MailMax=500", "MailMax", "300"},
        RuleCase{"Option", "MailMax=300.5", "MailMax", "300"},
        RuleCase{"Option", "MailMax=300", "MailMax", "300"},
        RuleCase{"Option", "MailMax=0", "MailMax", "100"}, RuleCase{"Option", "MailMax=", "MailMax", "100"},
        RuleCase{"Option", "MailMax=abc", "MailMax", "100"},
        RuleCase{"Option", "MailMax=-5", "MailMax", "-5"},
        RuleCase{"Option", "MailMax=250件", "MailMax", "250件"},
        RuleCase{"Option", "Other=1", "MailMax", "100"}, RuleCase{"Option", "Startup=1", "Startup", "0"},
        RuleCase{"Option", "Other=1", "Startup", "0"}, RuleCase{"Option", "Other=1", "NewOption", "1"},
        RuleCase{"Option", "BackUpName=", "BackUpName", ""},
        RuleCase{"Option", "BackUpName={old}\\db\\backup", "BackUpName", "{old}\\db\\backup"},
        RuleCase{"Option", "ChkBackUp=1\nBackUpName=", "BackUpName", "{new}\\db\\backup"},
        RuleCase{"Option", "ChkBackUp=0\nBackUpName={old}\\db\\backup\\daily", "BackUpName",
                 "{new}\\db\\backup\\daily"},
        RuleCase{"Option", "ChkBackUp=1\nBackUpName={old}\\b_db\\backup", "BackUpName", "{new}\\db\\backup"},
        RuleCase{"Option", "ChkBackUp=1\nBackUpName=D:\\backup", "BackUpName", "D:\\backup"},
        RuleCase{"Option", "ChkBackUp=1\nBackUpName={old}\\data\\backup", "BackUpName",
                 "{old}\\data\\backup"},
        RuleCase{"Option", "MastSortItem0=賃料,坪賃料,車長", "MastSortItem0", "賃料"},
        RuleCase{"Option", "MastSortItem3=賃料,坪賃料,車長", "MastSortItem3", "賃料,坪賃料,車長"},
        RuleCase{"Option", "DBDelSortItem1=間取番号,間取,賃料,種目コード", "DBDelSortItem1", "賃料"},
        RuleCase{"Option", "EstPrintSortItem2=更新料金単位,更新料金,賃料", "EstPrintSortItem2", "賃料"},
        RuleCase{"Option", "MastSortItem4=種目コード,賃料", "MastSortItem4", "種目コード,賃料"},
        RuleCase{"Option", "Other=1", "MastSortItem0", nullptr},
        RuleCase{"Upload", "Other=1", "UseFtpClient", "0"},
        RuleCase{"Upload", "UseFtpClient=", "UseFtpClient", "0"},
        RuleCase{"Upload", "UseFtpClient=1", "UseFtpClient", "1"},
        RuleCase{"Upload", "OuterFtpCmdHp={old}\\temp\\ftp\\hp.bat", "OuterFtpCmdHp",
                 "{new}\\temp\\ftp\\hp.bat"},
        RuleCase{"Upload", "OuterFtpCmdMailForm={old}\\t_temp\\m.bat", "OuterFtpCmdMailForm",
                 "{new}\\temp\\m.bat"},
        RuleCase{"Upload", "OuterFtpCmdPm=C:\\Tools\\ftp.exe", "OuterFtpCmdPm", "C:\\Tools\\ftp.exe"},
        RuleCase{"Upload", "OuterFtpCmdFlash={old}\\html\\up.bat", "OuterFtpCmdFlash", "{old}\\html\\up.bat"},
        RuleCase{"Upload", "Other=1", "OuterFtpCmdHp", nullptr},
        RuleCase{"Printer", "Company=株式会社○△□不動産", "Company", ""},
        RuleCase{"Printer", "Tel=００-００００-００００", "Tel", ""},
        RuleCase{"Printer", "URL=ｈｔｔｐ：／／ｗｗｗ．ｘｘｘｘｘ．ｃｏ．ｊｐ／", "URL", ""},
        RuleCase{"Printer", "Address=〒000-0000 ○○県△△△市□□□000-00-00", "Address", ""},
        RuleCase{"Printer", "Company=株式会社 ○△□不動産", "Company", "株式会社 ○△□不動産"},
        RuleCase{"Printer", "Fax=03-1234-5678", "Fax", "03-1234-5678"},
        RuleCase{"Printer", "Member1=（社）○○○○協会会員", "Member1", ""},
        RuleCase{"Printer", "Other=1", "Member1", ""},
        RuleCase{"Printer", "Member4=（社）全国協会会員", "Member4", "（社）全国協会会員"},
        RuleCase{"Printer", "Other=1", "Member5", ""}, RuleCase{"Printer", "Other=1", "Logo", "logo.png"},
        RuleCase{"Area", "Default=1", "Default", "1"}, RuleCase{"Area", "Other=1", "NewArea", "1"},
        RuleCase{"Evaluation", "Use=1", "Use", "1"},
        RuleCase{"Custom", "NotCarried=1", "NotCarried", nullptr}));

// ---- RemoveSortItems ----

struct SortCase {
    const char* list;
    // Selects which names are dropped: the same list 賃料,坪賃料,車長 shrinks to 賃料 for 0 and is
    // unchanged for 3 and for 7.
    int kind;
    const char* expected;
};

// Built on the plain test class and not on SysCfgTest, because the function is static and works on
// text alone, with no folders or core.
class RemoveSortItemsTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(RemoveSortItemsTest, DropsWholeElements) {
    EXPECT_EQ(cZelkFileConvertCore::RemoveSortItems(QString::fromUtf8(GetParam().list), GetParam().kind),
              QString::fromUtf8(GetParam().expected));
}

// Elements are compared whole and exactly. For 3, 種目コード goes at both ends of a list, but " 種目コード"
// with a leading blank stays, and オーナーNo goes while the full-width spelling stays. An empty
// element between two commas is kept. When every element is dropped the result is an empty text,
// with no comma left over.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoveSortItemsTest,
    ::testing::Values(
        SortCase{"物件番号,種目コード,賃料", 3, "物件番号,賃料"}, SortCase{"賃料,種目コード", 3, "賃料"},
        SortCase{"種目コード", 3, ""}, SortCase{"", 0, ""},
        // every occurrence goes, not only the first one followed by a comma
        SortCase{"種目コード,賃料,種目コード", 3, "賃料"},
        // a name inside a longer one is not cut
        SortCase{"坪賃料単価,賃料", 0, "坪賃料単価,賃料"}, SortCase{"間取図,間取", 1, "間取図"},
        SortCase{"物件番号,更新料金単位,更新料金,更新料", 2, "物件番号,更新料"},
        SortCase{"賃料,坪賃料,車長", 0, "賃料"}, SortCase{"賃料,坪賃料,車長", 3, "賃料,坪賃料,車長"},
        SortCase{"賃料,坪賃料,車長", 7, "賃料,坪賃料,車長"}, SortCase{"車長,総戸数,向き", 1, ""},
        SortCase{"車長,向き,めやす表示", 2, "車長"}, SortCase{"オーナーNo,オーナーＮｏ", 3, "オーナーＮｏ"},
        SortCase{"賃料, 種目コード", 3, "賃料, 種目コード"}, SortCase{"賃料,,物件名", 0, "賃料,,物件名"}));

// ---- the procedure ----

// The installation's own settings file gets its stamp only when the whole run has ended done (the
// driver's MarkConverted); its old stamps are carried.
TEST_F(SysCfgTest, MergesListedSectionsAndRegisters) {
    newSysCfg();
    // Each section has its own purpose: Area is listed and merged, Custom is not listed and must
    // vanish, and Edition brings an older stamp that has to survive.
    const QString source =
        addOldFile(QStringLiteral("system\\SysCfg.ini"),
                   ini(QStringLiteral(
                       "[Area]\nName1=東京都\nDefault=1\n[Custom]\nKey=1\n[Edition]\nVersion_C6Vmr=OK\n")));
    ASSERT_EQ(core_.DoSysCfg(), ProcedureResult::True);
    const QString t = target("SysCfg.ini");
    // Old keys come first in their own order and win over the new file, so Default is 1 and not
    // the seed's 0; keys known only to the new file follow, here NewArea.
    EXPECT_EQ(settings::lines(t, "Area"), QStringList({"Name1=東京都", "Default=1", "NewArea=1"}));
    EXPECT_EQ(value(t, "Ver7", "Theme"), "standard");
    EXPECT_EQ(value(t, "Custom", "Key"), kMissing);
    EXPECT_EQ(settings::lines(t, "Edition"), QStringList({"Version_C6Vmr=OK"}));
    // The target is registered under its full path. Action is 1 for a converted file; a source
    // that was passed over is registered with 0, as the test with two old files shows.
    const cSubItemPtr entry = registered(*processedTarget_, t);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Action(), 1);
    EXPECT_TRUE(registered(*processedSource_, source));
    EXPECT_EQ(captions_->captions.first(), "コンバート中 → SysCfg.ini");
    EXPECT_TRUE(details_->shown().startsWith("[1 個中 1 個まで処理完了] "));
    EXPECT_TRUE(details_->shown().endsWith("SysCfg.ini をコンバートしました。"));
    EXPECT_TRUE(log_.log().contains("DoSysCfg - count:1"));
    // Neither input names a backup folder, yet it exists below the new installation after the run.
    EXPECT_TRUE(fs::folderExists(newFolder_ + "\\db\\backup"));
}

// Neither old file is selected: one has three digits after syscfg, where the two-digit names in
// the other tests are accepted, and the other lies in a subfolder. Finding nothing is still a
// success.
TEST_F(SysCfgTest, NoSettingsFileAnswersTrueAndChangesNothing) {
    const QString seed = newSysCfg();
    const QByteArray before = fs::readFile(seed);
    addOldFile(QStringLiteral("system\\syscfg123.ini"), ini("[Option]\nMailMax=5\n"));
    addOldFile(QStringLiteral("system\\sub\\syscfg.ini"), ini("[Option]\nMailMax=5\n"));
    EXPECT_EQ(core_.DoSysCfg(), ProcedureResult::True);
    // Compared as bytes, so even a rewrite that changed no setting but altered the text would be
    // noticed.
    EXPECT_EQ(fs::readFile(seed), before);
    // The count line is written only when files were found, so its absence shows that the
    // procedure stopped before the conversion loop.
    EXPECT_FALSE(log_.log().contains("count:"));
}

// The b_ prefix is dropped from both the folder and the file name, which gives
// system\syscfg01.ini. No such new file exists, so the seed is copied first; Theme then comes from
// the copy, and the old 500 arrives cut to 300.
TEST_F(SysCfgTest, SeedsANumberedTargetFromTheNewFile) {
    newSysCfg();
    addOldFile(QStringLiteral("b_system\\b_syscfg01.ini"), ini("[Option]\nMailMax=500\n"));
    ASSERT_EQ(core_.DoSysCfg(), ProcedureResult::True);
    const QString t = target("syscfg01.ini");
    EXPECT_EQ(value(t, "Ver7", "Theme"), "standard");
    EXPECT_EQ(value(t, "Option", "MailMax"), "300");
    // The numbered file is stamped by the core itself, while the seed, which had no old
    // counterpart in this run, stays without a stamp.
    EXPECT_TRUE(settings::stamped(t));
    EXPECT_FALSE(settings::stamped(target()));
    EXPECT_TRUE(log_.log().contains("syscfg.ini を syscfg01.ini にコピーしました。"));
}

// With no new syscfg.ini there is nothing to copy, so what the target holds comes from the old
// file and the rules. SYSTEM and Member5 appear although the old file has neither, because their
// rules supply values for absent keys.
TEST_F(SysCfgTest, WithoutSeedTheTargetHoldsOnlyTheListedSections) {
    addOldFile(QStringLiteral("system\\syscfg01.ini"), ini("[Option]\nMailMax=5\n[Custom]\nKey=1\n"));
    ASSERT_EQ(core_.DoSysCfg(), ProcedureResult::True);
    const QStringList names = settings::sections(target("syscfg01.ini"));
    EXPECT_FALSE(names.contains("Custom"));
    EXPECT_EQ(names.first(), "SYSTEM");
    EXPECT_EQ(value(target("syscfg01.ini"), "Printer", "Member5"), "");
}

// A seed stamped by an earlier run loses the stamp in its copy, so the old settings still arrive.
TEST_F(SysCfgTest, ASeedStampedEarlierDoesNotPassItsCopyOver) {
    const QString seed = newSysCfg();
    profile::writeString(seed, "Edition", "Version_C7Vmr", "OK");
    addOldFile(QStringLiteral("system\\syscfg02.ini"), ini("[Option]\nMailMax=0\n"));
    ASSERT_EQ(core_.DoSysCfg(), ProcedureResult::True);
    const QString t = target("syscfg02.ini");
    EXPECT_EQ(value(t, "Option", "MailMax"), "100");
    EXPECT_TRUE(settings::stamped(t));
    // Action 1 is the sign that the old file was merged and not passed over, since MailMax=100
    // stands in the copied seed as well.
    EXPECT_EQ(registered(*processedTarget_, t)->Action(), 1);
    // The stamp is taken out of the copy alone; the seed keeps its own.
    EXPECT_TRUE(settings::stamped(seed));
}

// Both names map to system\syscfg.ini. The first file is merged, the second is passed over and
// registered with action 0, yet it counts towards the progress of 2 of 2. The core does not stamp
// this target, so the second file is not held back by a stamp.
TEST_F(SysCfgTest, TwoOldFilesForOneTarget) {
    newSysCfg();
    addOldFile(QStringLiteral("system\\syscfg.ini"), ini("[Area]\nFirst=1\nBoth=first\n"));
    const QString second =
        addOldFile(QStringLiteral("b_system\\t_syscfg.ini"), ini("[Area]\nBoth=second\nSecond=1\n"));
    ASSERT_EQ(core_.DoSysCfg(), ProcedureResult::True);
    EXPECT_EQ(value(target(), "Area", "Both"), "first");
    EXPECT_EQ(registered(*processedSource_, second)->Action(), 0);
    EXPECT_TRUE(details_->shown().startsWith("[2 個中 2 個まで処理完了] "));
    EXPECT_TRUE(details_->shown().endsWith("t_syscfg.ini を除外しました。"));
    EXPECT_TRUE(log_.log().contains("DoSysCfg - count:2"));
}

// With overwrite forced the second file is merged on top of the first result and is not passed
// over.
TEST_F(SysCfgTest, TwoOldFilesForOneTargetUnderForcedOverwrite) {
    newSysCfg();
    addOldFile(QStringLiteral("system\\syscfg.ini"), ini("[Area]\nFirst=1\nBoth=first\n"));
    addOldFile(QStringLiteral("b_system\\t_syscfg.ini"), ini("[Area]\nBoth=second\nSecond=1\n"));
    core_.setForceOverride(true);
    ASSERT_EQ(core_.DoSysCfg(), ProcedureResult::True);
    // After the first file the section is First=1, Both=first, Default=0, NewArea=1. The second
    // puts its own keys in front, Both=second and Second=1, and the remaining keys follow in the
    // order they had.
    EXPECT_EQ(settings::lines(target(), "Area"),
              QStringList({"Both=second", "Second=1", "First=1", "Default=0", "NewArea=1"}));
}

// A section write the file layer refuses ends the procedure through its error entry.
TEST_F(SysCfgTest, ASectionWriteThatFailsIsAnError) {
    const QString seed = newSysCfg();
    // The target of this run is the seed itself, so making it read-only lets the old file be read
    // and stops the conversion at the write.
    fs::setReadOnly(seed, true);
    addOldFile(QStringLiteral("system\\syscfg.ini"), ini("[Option]\nMailMax=500\n"));
    EXPECT_EQ(core_.DoSysCfg(), ProcedureResult::False);
    EXPECT_TRUE(log_.result().contains("【Err.Number】70")) << log_.result().toStdString();
    EXPECT_TRUE(log_.log().contains("[cZelkFileConvertCore.DoSysCfg]"));
    // The target is not registered when its write fails, so the list does not claim a converted
    // file.
    EXPECT_EQ(processedTarget_->Count(), 0);
    // Windows does not delete a read-only file, so the attribute is taken off before the temporary
    // folder is cleaned up.
    fs::setReadOnly(seed, false);
    EXPECT_FALSE(settings::stamped(seed));
}

// The flag is set before the call, so not even the copy of the seed to syscfg01.ini is made.
TEST_F(SysCfgTest, AbortDuringSeedingConvertsNothing) {
    newSysCfg();
    addOldFile(QStringLiteral("system\\syscfg01.ini"), ini("[Option]\nMailMax=5\n"));
    core_.setAbort(true);
    EXPECT_EQ(core_.DoSysCfg(), ProcedureResult::False);
    EXPECT_FALSE(fs::fileExists(target("syscfg01.ini")));
    // An abort and an error both answer False; the empty result text is what marks this as an
    // abort, where a failed write leaves an error entry.
    EXPECT_EQ(log_.result(), "");
    EXPECT_FALSE(log_.log().contains("count:"));
}

}  // namespace
