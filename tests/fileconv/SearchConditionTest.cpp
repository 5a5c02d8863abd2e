/*
 * Converts small search condition files and inspects the ini files that result. Each test writes
 * an old file, and sometimes a new one in the same place, then calls DoSearchCondition with a kind
 * that decides which folders and file names are considered. The table covers selection and the one
 * value that is changed on the way, and the later tests cover merging into an existing file,
 * counting per kind and an unknown kind.
 */
#include "platform/fs/FileSystem.h"
#include "tests/fileconv/SettingsFiles.h"

namespace {

using settings::ini;
using settings::kMissing;
using settings::value;

struct ConditionCase {
    int kind;
    const char* old;
    const char* years;
    const char* target;    // nullptr: not selected
    const char* expected;  // the converted age
};

// Leaves out target and expected, which are null in rows that are not selected; streaming a null
// character pointer is undefined.
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.kind << " " << c.old << " " << c.years;
}

class SearchConditionTest : public FileCoreFixture, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(SearchConditionTest, SelectsPlacesAndRules) {
    const ConditionCase& c = GetParam();
    addOldFile(QString::fromUtf8(c.old),
               ini(QStringLiteral("[Items]\ntxtChikunensu=%1\ncmbKind=2\n").arg(c.years)));
    ASSERT_EQ(core_.DoSearchCondition(c.kind), ProcedureResult::True);
    // Finding no file is still a success, so such a row is recognised by the empty register and
    // the missing count, not by the returned result.
    if (!c.target) {
        EXPECT_EQ(processedTarget_->Count(), 0);
        EXPECT_FALSE(log_.log().contains("count:"));
        return;
    }
    const QString t = newFolder_ + "\\" + QString::fromUtf8(c.target);
    EXPECT_EQ(value(t, "Items", "txtChikunensu"), QString::fromUtf8(c.expected));
    // A neighbouring value has to pass through unchanged, which shows that the rule touches only
    // the age.
    EXPECT_EQ(value(t, "Items", "cmbKind"), "2");
    EXPECT_TRUE(settings::stamped(t));
    EXPECT_TRUE(log_.log().contains(QStringLiteral("DoSearchCondition.%1 - count:1").arg(c.kind)));
    EXPECT_TRUE(log_.log().contains("[cZelkFileConvertCore.DoSearchCondition]"));
    EXPECT_EQ(captions_->captions.first(), "コンバート中 → 検索条件ファイル");
}

// An age of 1 becomes 0 only in files of kind 0 whose name starts with a lower-case b. B3.ini and
// 3.ini are selected but keep their 1, and "01" stays because the text has to be exactly 1. Kinds
// 0 and 2 accept a number after the folder name, as in find2 and schedul3, but kind 1 refuses
// fixedkey2. A b_ or t_ before system is dropped in the target.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchConditionTest,
    ::testing::Values(ConditionCase{0, "system\\find\\b3.ini", "1", "system\\find\\b3.ini", "0"},
                      ConditionCase{0, "system\\find\\b3.ini", "2", "system\\find\\b3.ini", "2"},
                      ConditionCase{0, "system\\find\\b3.ini", "01", "system\\find\\b3.ini", "01"},
                      ConditionCase{0, "system\\find\\3.ini", "1", "system\\find\\3.ini", "1"},
                      ConditionCase{0, "system\\find\\B3.ini", "1", "system\\find\\B3.ini", "1"},
                      ConditionCase{0, "system\\find2\\b10.ini", "1", "system\\find2\\b10.ini", "0"},
                      ConditionCase{0, "b_system\\find\\b7.ini", "1", "system\\find\\b7.ini", "0"},
                      ConditionCase{0, "system\\find\\x.ini", "1", nullptr, nullptr},
                      ConditionCase{0, "system\\fixedkey\\5.ini", "1", nullptr, nullptr},
                      ConditionCase{1, "b_system\\fixedkey\\5.ini", "1", "system\\fixedkey\\5.ini", "1"},
                      ConditionCase{1, "system\\fixedkey\\b1.ini", "1", nullptr, nullptr},
                      ConditionCase{1, "system\\fixedkey2\\5.ini", "1", nullptr, nullptr},
                      ConditionCase{2, "system\\schedul\\c1.ini", "1", "system\\schedul\\c1.ini", "1"},
                      ConditionCase{2, "t_system\\schedul3\\c12.ini", "2", "system\\schedul3\\c12.ini", "2"},
                      ConditionCase{2, "system\\schedul\\1.ini", "1", nullptr, nullptr}));

// Adds nothing to the fixture; it groups the tests that need no table row under a suite name of
// their own.
class SearchConditionFileTest : public FileCoreFixture {};

// The old file's age of 1 is converted to 0 and replaces the 9 in the new file, and its repeated
// line is written once. Keys found only in the new file follow after the old ones. The old Other
// section is not carried over, while the new file's Ver7 section survives.
TEST_F(SearchConditionFileTest, MergesItemsAndEditionOnly) {
    const QString t =
        addNewFile("system\\find\\b3.ini", ini("[Items]\nOwn=1\ntxtChikunensu=9\n[Ver7]\nK=1\n"));
    addOldFile("system\\find\\b3.ini",
               ini("[Items]\ntxtChikunensu=1\ntxtChikunensu=1\n[Edition]\nVersion_C6Vmr=OK\n[Other]\nK=1\n"));
    ASSERT_EQ(core_.DoSearchCondition(0), ProcedureResult::True);
    EXPECT_EQ(settings::lines(t, "Items"), QStringList({"txtChikunensu=0", "Own=1"}));
    EXPECT_EQ(settings::lines(t, "Edition"), QStringList({"Version_C6Vmr=OK", "Version_C7Vmr=OK"}));
    EXPECT_EQ(value(t, "Other", "K"), kMissing);
    EXPECT_EQ(value(t, "Ver7", "K"), "1");
}

// A missing Items section is no failure: the new file keeps its own items, still receives its
// stamp and is registered with action 1.
TEST_F(SearchConditionFileTest, AnOldFileWithoutItemsLeavesTheNewItemsAndStamps) {
    const QString t = addNewFile("system\\fixedkey\\2.ini", ini("[Items]\nOwn=1\n"));
    addOldFile("system\\fixedkey\\2.ini", ini("[Other]\nK=1\n"));
    ASSERT_EQ(core_.DoSearchCondition(1), ProcedureResult::True);
    EXPECT_EQ(settings::lines(t, "Items"), QStringList({"Own=1"}));
    EXPECT_TRUE(settings::stamped(t));
    EXPECT_EQ(registered(*processedTarget_, t)->Action(), 1);
}

TEST_F(SearchConditionFileTest, EachKindCountsItsOwnFiles) {
    addOldFile("system\\find\\1.ini", ini("[Items]\nA=1\n"));
    addOldFile("system\\find\\2.ini", ini("[Items]\nA=1\n"));
    addOldFile("system\\schedul\\c1.ini", ini("[Items]\nA=1\n"));
    // All three kinds run on the same core and log. The kind is part of the logged name, so the
    // counts stay separate, and kind 1, which has no file, logs none.
    for (int kind = 0; kind <= 2; ++kind) ASSERT_EQ(core_.DoSearchCondition(kind), ProcedureResult::True);
    const QString log = log_.log();
    EXPECT_TRUE(log.contains("DoSearchCondition.0 - count:2"));
    EXPECT_FALSE(log.contains("DoSearchCondition.1 - count:"));
    EXPECT_TRUE(log.contains("DoSearchCondition.2 - count:1"));
}

// The error is caught inside the procedure and recorded as number 5, so the caller sees False and
// no exception.
TEST_F(SearchConditionFileTest, AnUnknownKindIsAnError) {
    addOldFile("system\\find\\1.ini", ini("[Items]\nA=1\n"));
    EXPECT_EQ(core_.DoSearchCondition(3), ProcedureResult::False);
    EXPECT_TRUE(log_.result().contains("【Err.Number】5"));
}

}  // namespace
