/*
 * Checks DoSysDat, which merges the old sysdat files into the new installation section by section
 * and applies rules to single keys such as the tax rate, folders and image comments. As for
 * syscfg, a test writes a seed and old files, runs the core and reads the target. After the merge
 * the procedure goes through the CSV preset paths of the section OutPutCSV and passes some of them
 * on to DoCsvOutput, which the last tests follow through the log. Stamps decide whether a target
 * is converted again, unless overwrite is forced.
 */
#include "platform/fs/FileSystem.h"
#include "tests/fileconv/SettingsFiles.h"

namespace {

using settings::ini;
using settings::kMissing;

const QString kNewSysDat = QStringLiteral(
    "[Window]\nLeft=0\nTop=0\n[Unit]\nExciseTax=1.10\n[DefaultEasyComment]\nImageDef_k_1=間取図\nImageDef_k_"
    "6=新\n"
    "[OutPutCSV]\nRegulationsFile_客付業者マスタ=D:\\presets\\new.set4\n[Ver7Only]\nFlag=1\n");

class SysDatTest : public FileCoreFixture {
protected:
    QString newSysDat() { return addNewFile(QStringLiteral("system\\sysdat.ini"), ini(kNewSysDat)); }
    QString target(const QString& name = QStringLiteral("sysdat.ini")) const {
        return newFolder_ + QStringLiteral("\\system\\") + name;
    }
    // Puts the real folders into table text, for the old lines as well as for the expected value.
    QString placed(const char* text) const {
        return QString::fromUtf8(text).replace("{old}", oldFolder_).replace("{new}", newFolder_);
    }
    // The value as written, blanks included.
    static QString written(const QString& file, const QString& section, const QString& key) {
        // Takes the value from the raw section lines, because the rule for " 1.05" depends on its
        // leading blank. Including "=" in the comparison keeps a key from matching a longer one
        // that begins with it; the first match wins, and case counts.
        for (const QString& line : settings::lines(file, section))
            if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
        return kMissing;
    }
};

struct RuleCase {
    const char* section;
    const char* oldLines;
    const char* key;
    // An empty text means that the key exists without a value, which is a different result from
    // null.
    const char* expected;  // nullptr: not in the converted file
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.section << " / " << c.oldLines << " -> " << c.key;
}

class SysDatRuleTest : public SysDatTest, public ::testing::WithParamInterface<RuleCase> {};

// The whole merge runs for one section and one key, so a row also covers selecting the section:
// Panel-2 is not listed, and its Height never arrives although the old file has it.
TEST_P(SysDatRuleTest, GivesTheRuledValue) {
    const RuleCase& c = GetParam();
    newSysDat();
    addOldFile(QStringLiteral("system\\SysDat.ini"),
               ini(QStringLiteral("[%1]\n%2\n").arg(QString::fromUtf8(c.section), placed(c.oldLines))));
    ASSERT_EQ(core_.DoSysDat(), ProcedureResult::True) << log_.result().toStdString();
    EXPECT_EQ(written(target(), QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
              c.expected ? placed(c.expected) : kMissing);
}

// The tax rule compares text and not numbers: 1.05 becomes 1.08, but 1.050 and " 1.05" stay.
// ImageDef5 is kept and also copied to the k, z and p keys with number 5. Numbers 3 and 10 get no
// such key, and ImageDef05 is not taken for ImageDef5, so ImageDef_k_5 is empty. A folder below
// {old} moves to {new}, but for presets only below system\output: {old}\output\s.set2 stays.
INSTANTIATE_TEST_SUITE_P(
    Rules, SysDatRuleTest,
    ::testing::Values(
        RuleCase{"Unit", "ExciseTax=1.05", "ExciseTax", "1.08"},
        RuleCase{"Unit", "ExciseTax=1.050", "ExciseTax", "1.050"},
        RuleCase{"Unit", "ExciseTax= 1.05", "ExciseTax", " 1.05"},
        RuleCase{"Unit", "ExciseTax=1.08", "ExciseTax", "1.08"},
        RuleCase{"Unit", "ExciseTax=", "ExciseTax", ""}, RuleCase{"Unit", "Area=㎡", "ExciseTax", "1.10"},
        RuleCase{"CsvOutPutFolder", "CsvOutFld={old}\\output", "CsvOutFld", "{new}\\output"},
        RuleCase{"CsvOutPutFolder", "CsvOutFld=D:\\csv", "CsvOutFld", "D:\\csv"},
        RuleCase{"CsvOutPutFolder", "CsvOutFld=", "CsvOutFld", ""},
        RuleCase{"ReinsFolder", "ReFld={old}\\reins", "ReFld", "{new}\\reins"},
        RuleCase{"CsvGetFolder", "CsvGetFld={old}", "CsvGetFld", "{new}"},
        RuleCase{"FileManageFolder", "AgentFileManager={old}\\b_agent", "AgentFileManager", "{new}\\b_agent"},
        RuleCase{"FileManageFolder", "CustFileManager=E:\\files", "CustFileManager", "E:\\files"},
        RuleCase{"DefaultEasyComment", "ImageDef5=外観", "ImageDef_k_5", "外観"},
        RuleCase{"DefaultEasyComment", "ImageDef5=外観", "ImageDef_z_5", "外観"},
        RuleCase{"DefaultEasyComment", "ImageDef5=外観", "ImageDef_p_5", "外観"},
        RuleCase{"DefaultEasyComment", "ImageDef5=外観", "ImageDef5", "外観"},
        RuleCase{"DefaultEasyComment", "ImageDef1=", "ImageDef_k_1", ""},
        RuleCase{"DefaultEasyComment", "Other=1", "ImageDef_k_6", ""},
        RuleCase{"DefaultEasyComment", "ImageDef28=周辺", "ImageDef_p_28", "周辺"},
        RuleCase{"DefaultEasyComment", "ImageDef3=x", "ImageDef_k_3", nullptr},
        RuleCase{"DefaultEasyComment", "ImageDef10=x", "ImageDef_z_10", nullptr},
        RuleCase{"DefaultEasyComment", "ImageDef05=x", "ImageDef_k_5", ""},
        RuleCase{"OutPutCSV", "RegulationsFile_顧客マスタ={old}\\system\\output\\k.set1",
                 "RegulationsFile_顧客マスタ", "{new}\\system\\output\\k.set1"},
        RuleCase{"OutPutCSV", "RegulationsFile_T_取扱物件={old}\\b_system\\output\\b.set",
                 "RegulationsFile_T_取扱物件", "{new}\\system\\output\\b.set"},
        RuleCase{"OutPutCSV", "RegulationsFile_送信済みリスト={old}\\output\\s.set2",
                 "RegulationsFile_送信済みリスト", "{old}\\output\\s.set2"},
        RuleCase{"OutPutCSV", "Other=1", "RegulationsFile_客付業者マスタ", "D:\\presets\\new.set4"},
        RuleCase{"Window", "Left=5", "Left", "5"}, RuleCase{"Window", "Left=5", "Top", "0"},
        RuleCase{"Panel-62", "Height=10", "Height", "10"}, RuleCase{"SaranariSet", "Use=1", "Use", "1"},
        RuleCase{"Panel-2", "Height=10", "Height", nullptr}));

TEST_F(SysDatTest, WritesTheListedSectionsInTheirOrder) {
    // The order is taken from the core's own list, so the test follows when a section is added
    // there.
    const QStringList& order = cZelkFileConvertCore::SysDatSections();
    // Guards the comparison below: an empty list would leave it with nothing to prove.
    ASSERT_FALSE(order.isEmpty());
    QString old;
    // The old file holds the sections in reverse, so the expected order cannot come from copying
    // the input order.
    for (auto it = order.crbegin(); it != order.crend(); ++it) old += "[" + *it + "]\nKey=1\n";
    old += "[NotListed]\nKey=1\n";
    // No new sysdat.ini is written here, so no seed adds sections of its own to the target.
    addOldFile(QStringLiteral("system\\sysdat01.ini"), ini(old));
    ASSERT_EQ(core_.DoSysDat(), ProcedureResult::True);
    EXPECT_EQ(settings::sections(target("sysdat01.ini")), order);
}

// The prefixes t_ and b_ are dropped on the way to system\sysdat01.ini. The section Ver7Only can
// only come from the copied seed, and 1.08 only from the old file's 1.05, so both halves of the
// result are visible.
TEST_F(SysDatTest, SeededTargetKeepsTheNewSections) {
    newSysDat();
    addOldFile(QStringLiteral("t_system\\b_sysdat01.ini"), ini("[Unit]\nExciseTax=1.05\n"));
    ASSERT_EQ(core_.DoSysDat(), ProcedureResult::True);
    const QString t = target("sysdat01.ini");
    EXPECT_EQ(settings::value(t, "Ver7Only", "Flag"), "1");
    EXPECT_EQ(settings::value(t, "Unit", "ExciseTax"), "1.08");
    EXPECT_TRUE(settings::stamped(t));
    // The seed has no old counterpart here, so just its copy is converted and stamped.
    EXPECT_FALSE(settings::stamped(target()));
    EXPECT_TRUE(log_.log().contains("DoSysDat - count:1"));
}

TEST_F(SysDatTest, ASeedStampedEarlierDoesNotPassItsCopyOver) {
    const QString seed = newSysDat();
    profile::writeString(seed, "Edition", "Version_C7Vmr", "OK");
    addOldFile(QStringLiteral("system\\sysdat2.ini"), ini("[Unit]\nExciseTax=1.05\n"));
    ASSERT_EQ(core_.DoSysDat(), ProcedureResult::True);
    // 1.08 proves the merge: the copied seed alone would read 1.10.
    EXPECT_EQ(settings::value(target("sysdat2.ini"), "Unit", "ExciseTax"), "1.08");
    EXPECT_EQ(registered(*processedTarget_, target("sysdat2.ini"))->Action(), 1);
}

TEST_F(SysDatTest, StampedTargetIsPassedOverUnlessForced) {
    const QString seed = newSysDat();
    // The stamp alone makes the target count as converted; the rest of the file is the plain seed.
    profile::writeString(seed, "Edition", "Version_C7Vmr", "OK");
    const QByteArray before = fs::readFile(seed);
    const QString source = addOldFile(QStringLiteral("system\\sysdat.ini"), ini("[Unit]\nExciseTax=1.05\n"));
    ASSERT_EQ(core_.DoSysDat(), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(seed), before);
    EXPECT_EQ(registered(*processedSource_, source)->Action(), 0);
    EXPECT_TRUE(details_->shown().endsWith(" を除外しました。"));
    core_.setForceOverride(true);
    // The first run registered the old file as processed, so the list is emptied to let the forced
    // run start without that entry.
    processedSource_->Clear();
    ASSERT_EQ(core_.DoSysDat(), ProcedureResult::True);
    EXPECT_EQ(settings::value(seed, "Unit", "ExciseTax"), "1.08");
}

// Only presets kept outside both installations go on to the preset conversion: one the mapping moved
// into the program folder is reached by the run over the old tree, and must not be converted twice.
TEST_F(SysDatTest, HandsOnOnlyPresetsOutsideBothInstallations) {
    newSysDat();
    addOldFile(QStringLiteral("system\\sysdat.ini"),
               ini(placed("[OutPutCSV]\n"
                          "RegulationsFile_T_取扱物件={old}\\system\\output\\bukken.set\n"
                          "RegulationsFile_顧客マスタ=D:\\presets\\kokyaku.set1\n"
                          "RegulationsFile_送信済みリスト=  \n"
                          "RegulationsFile_元付業者マスタ={old}\\output\\agent.set3\n"
                          "Other=1\n")));
    ASSERT_EQ(core_.DoSysDat(), ProcedureResult::True);
    const QString log = log_.log();
    // Four matches the number of RegulationsFile entries in the old file, the blank one included;
    // Other=1 is not one of them.
    EXPECT_EQ(log.count("DoSysDat→StackCall"), 4);
    // One preset goes on: D:\presets\kokyaku.set1. The first entry is moved below the new folder,
    // the third is blank and the fourth stays below the old folder. The seed's own entry on D: is
    // not handed on either, or the count would be 2.
    EXPECT_EQ(log.count("【INFO】[cZelkFileConvertCore.DoCsvOutput"), 1) << log.toStdString();
    EXPECT_TRUE(settings::stamped(target()));
}

// The old file names the new folder from the start, so the mapping has nothing to move. That the
// preset is still not handed on shows that its final place decides, and not whether the mapping
// changed it.
TEST_F(SysDatTest, APresetAlreadyInTheProgramFolderIsNotHandedOn) {
    newSysDat();
    addOldFile(QStringLiteral("system\\sysdat.ini"),
               ini(placed("[OutPutCSV]\nRegulationsFile_顧客マスタ={new}\\system\\output\\k.set1\n")));
    ASSERT_EQ(core_.DoSysDat(), ProcedureResult::True);
    EXPECT_FALSE(log_.log().contains("DoCsvOutput"));
}

// The new sysdat.ini is present and could be copied, so the missing sysdat3.ini shows that the
// abort comes before the seeding too.
TEST_F(SysDatTest, AbortBeforeTheFirstFile) {
    newSysDat();
    addOldFile(QStringLiteral("system\\sysdat3.ini"), ini("[Unit]\nExciseTax=1.05\n"));
    core_.setAbort(true);
    EXPECT_EQ(core_.DoSysDat(), ProcedureResult::False);
    EXPECT_FALSE(fs::fileExists(target("sysdat3.ini")));
}

}  // namespace
