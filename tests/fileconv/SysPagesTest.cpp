/*
 * Checks how the web page, information and step mail settings of an old installation are merged
 * into the files of the new one. A test lays ini files in the old and new folders, calls one
 * conversion method on the core, then reads the merged file back from the new system folder. The
 * files must be laid down before the call, as the call does the merging. The log, the progress
 * panels and the list of processed sources show what the run reported.
 */
#include "platform/fs/FileSystem.h"
#include "tests/fileconv/SettingsFiles.h"

namespace {

using settings::ini;
using settings::kMissing;
using settings::value;

class SysPagesTest : public FileCoreFixture {
protected:
    // The merged file is looked for in the plain system folder even when its source lay in
    // b_system.
    QString target(const QString& name) const { return newFolder_ + QStringLiteral("\\system\\") + name; }
};

TEST_F(SysPagesTest, WebPageIdentifiersAndBuildingListKeys) {
    addNewFile("system\\syshp.ini", ini("[Homepage]\nNewID=NewV7\nTokuID=T7\nOwn=1\n[Kyojyu]\nToulistFont="
                                        "メイリオ\nToulistBorderColor=&H0&\n"
                                        "[Jigyo]\nOwn=2\n[Ver7]\nKey=1\n"));
    addOldFile("system\\syshp.ini",
               ini("[HomePage]\nPriceChangeID=\n[Kyojyu]\nBukkenFont=ＭＳ ゴシック\nBukkenFontSize=9\n"
                   "DescriptionFontItalic=1\n[HPColor]\nBack=1\n[Custom]\nKey=1\n"));
    ASSERT_EQ(core_.DoSysHp(), ProcedureResult::True);
    const QString t = target("syshp.ini");
    // The new file's spelling of the section wins: HomePage in the old file is matched without
    // regard to case and stays Homepage.
    EXPECT_EQ(settings::sections(t).first(), "Homepage");
    // Old keys come first, then the rest. The old file has no NewID or TokuID, so these become New
    // and Toku instead of keeping NewV7 and T7.
    EXPECT_EQ(settings::lines(t, "Homepage"),
              QStringList({"PriceChangeID=", "NewID=New", "TokuID=Toku", "Own=1"}));
    // List and detail keys are filled from old keys of other names: BukkenFont gives ToulistFont,
    // DescriptionFontItalic gives TouDetailFontItalic. A key with no old counterpart is emptied,
    // so the new file's &H0& is not kept.
    EXPECT_EQ(value(t, "Kyojyu", "ToulistFont"), "ＭＳ ゴシック");
    EXPECT_EQ(value(t, "Kyojyu", "ToulistFontSize"), "9");
    EXPECT_EQ(value(t, "Kyojyu", "TouDetailFontItalic"), "1");
    EXPECT_EQ(value(t, "Kyojyu", "ToulistBorderColor"), "");
    EXPECT_EQ(value(t, "Kyojyu", "BukkenFont"), "ＭＳ ゴシック");
    // A section the old file lacks gets the ten keys empty, then the new file's own keys.
    const QStringList jigyo = settings::lines(t, "Jigyo");
    ASSERT_EQ(jigyo.size(), 11);
    EXPECT_EQ(jigyo.first(), "ToulistFont=");
    EXPECT_EQ(jigyo.last(), "Own=2");
    // Neither file has a Chusya section, yet its key is expected empty rather than missing.
    EXPECT_EQ(value(t, "Chusya", "TouDetailFont"), "");
    EXPECT_EQ(value(t, "HPColor", "Back"), "1");
    // An old section outside the carried ones is dropped, while HPColor above is taken over and
    // the new file's Ver7 stays.
    EXPECT_EQ(value(t, "Custom", "Key"), kMissing);
    EXPECT_EQ(value(t, "Ver7", "Key"), "1");
    EXPECT_TRUE(settings::stamped(t));
    EXPECT_TRUE(log_.log().contains("DoSysHp - count:1"));
}

TEST_F(SysPagesTest, OnlyTheFirstWebPageFileIsTakenUp) {
    addOldFile("system\\syshp.ini", ini("[HomePage]\nNewID=A\n"));
    const QString second = addOldFile("b_system\\syshp.ini", ini("[HomePage]\nNewID=B\n"));
    // With overriding forced, a second file that was taken up would replace A by B.
    core_.setForceOverride(true);
    ASSERT_EQ(core_.DoSysHp(), ProcedureResult::True);
    EXPECT_EQ(value(target("syshp.ini"), "Homepage", "NewID"), "A");
    // The second file is not even registered as processed, and the total in the progress text is
    // 1, not 2.
    EXPECT_FALSE(registered(*processedSource_, second));
    EXPECT_TRUE(details_->shown().startsWith("[1 個中 1 個まで処理完了] "));
    EXPECT_TRUE(details_->shown().endsWith("syshp.ini をコンバートしました。"));
    EXPECT_EQ(bar_->shown(), 100);
}

// ---- the image numbers of the information settings ----

struct ImageCase {
    const char* bug252;  // nullptr: no such key
    const char* key;
    const char* old;  // nullptr: not in the old section
    const char* expected;
};

// GoogleTest finds this overload by its name and prints the case with it when a test fails. A null
// pointer is shown as a dash, because streaming a null char pointer is undefined.
void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << (c.bug252 ? c.bug252 : "-") << " " << c.key << "=" << (c.old ? c.old : "-");
}

// The base fixture already brings in the GoogleTest class, so only the parameter interface is
// added; TestWithParam would bring in a second copy of it.
class SysInfImageTest : public SysPagesTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(SysInfImageTest, RenumbersUnlessTheOldFileSaysItIsDone) {
    const ImageCase& c = GetParam();
    // The new file holds 7 for two of the image keys, so a result of 7 would show that a new value
    // had slipped through.
    addNewFile("system\\sysinf.ini", ini("[IMAGE]\nAgentSelect2_0u=7\nAgentSelect9_7=7\nOwn=1\n"));
    QString old = QStringLiteral("[C6VMR]\n");
    if (c.bug252) old += QStringLiteral("BUG252=%1\n").arg(c.bug252);
    old += QStringLiteral("[IMAGE]\n");
    if (c.old) old += QStringLiteral("%1=%2\n").arg(c.key, QString::fromUtf8(c.old));
    addOldFile("system\\sysinf.ini", ini(old));
    ASSERT_EQ(core_.DoSysInf(), ProcedureResult::True);
    EXPECT_EQ(value(target("sysinf.ini"), "IMAGE", c.key), QString::fromUtf8(c.expected));
}

// With BUG252 at 0, at 2 or absent the old number is translated: 24 becomes 9, 3 becomes 12, and
// text such as abc becomes 999. With 1 the old value is kept as it is. An image key the old file
// lacks ends up empty in spite of the new file's 7, but Own, which is no image key, keeps its 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SysInfImageTest,
    ::testing::Values(
        ImageCase{"0", "AgentSelect2_0u", "24", "9"}, ImageCase{"0", "AgentSelect4_3d", "10", "14"},
        ImageCase{"0", "AgentSelect9_0", "abc", "999"}, ImageCase{"0", "AgentSelect9_7", "", ""},
        ImageCase{"0", "AgentSelect2_1d", "0", "1"}, ImageCase{"0", "AgentSelect4_0u", "5", "5"},
        ImageCase{nullptr, "AgentSelect2_0u", "24", "9"}, ImageCase{"2", "AgentSelect2_0u", "3", "12"},
        ImageCase{"1", "AgentSelect2_0u", "24", "24"}, ImageCase{"1", "AgentSelect9_0", "abc", "abc"},
        ImageCase{"1", "AgentSelect9_7", nullptr, ""}, ImageCase{"0", "AgentSelect9_7", nullptr, ""},
        ImageCase{"0", "Own", nullptr, "1"}));

TEST_F(SysPagesTest, InformationSettingsCarryTheirSectionsButNotTheFlag) {
    // Both the folder and the file carry the b_ prefix, and the result is still system\sysinf.ini,
    // created without a new file to start from.
    addOldFile("b_system\\b_sysinf.ini",
               ini("[C6VMR]\nBUG252=0\n[COLOR]\nTitle=1\n[DisplayName]\nA=1\n[Other]\nK=1\n"));
    ASSERT_EQ(core_.DoSysInf(), ProcedureResult::True);
    const QString t = target("sysinf.ini");
    EXPECT_EQ(value(t, "COLOR", "Title"), "1");
    EXPECT_EQ(value(t, "DisplayName", "A"), "1");
    EXPECT_EQ(value(t, "C6VMR", "BUG252"), kMissing);
    EXPECT_EQ(value(t, "Other", "K"), kMissing);
    // No input has an IMAGE section, so these twenty lines come from the conversion itself.
    EXPECT_EQ(settings::lines(t, "IMAGE").size(), 20);
    EXPECT_TRUE(settings::stamped(t));
}

TEST_F(SysPagesTest, StepMailSettings) {
    addNewFile("system\\sysstep.ini", ini("[Property]\nNew=1\nSendHour=9\n[Default]\nCreated=1\n"));
    addOldFile("system\\sysstep.ini", ini("[Property]\nSendHour=10\n[Other]\nK=1\n"));
    ASSERT_EQ(core_.DoSysStep(), ProcedureResult::True);
    const QString t = target("sysstep.ini");
    // The old value 10 replaces 9 and moves to the front; New, which only the new file has,
    // follows.
    EXPECT_EQ(settings::lines(t, "Property"), QStringList({"SendHour=10", "New=1"}));
    EXPECT_EQ(value(t, "Default", "Created"), "1");
    EXPECT_EQ(value(t, "Other", "K"), kMissing);
    EXPECT_TRUE(log_.log().contains("DoSysStep - count:1"));
}

// The Version_C7Vmr=OK entry marks the target as done, so the old value 10 must not reach it. The
// step still succeeds.
TEST_F(SysPagesTest, StampedTargetIsPassedOver) {
    const QString t =
        addNewFile("system\\sysstep.ini", ini("[Property]\nSendHour=9\n[Edition]\nVersion_C7Vmr=OK\n"));
    const QString source = addOldFile("system\\sysstep.ini", ini("[Property]\nSendHour=10\n"));
    ASSERT_EQ(core_.DoSysStep(), ProcedureResult::True);
    EXPECT_EQ(value(t, "Property", "SendHour"), "9");
    // The source is registered although nothing was converted; Action 0 tells it apart from a
    // converted file.
    EXPECT_EQ(registered(*processedSource_, source)->Action(), 0);
    EXPECT_TRUE(details_->shown().endsWith(" を除外しました。"));
}

}  // namespace
