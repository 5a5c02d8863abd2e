/*
 * Feeds old path values through the core's two mapping forms and compares each result with the
 * same value moved into the current program folder. Every mapping test sets the program folder
 * first, then calls the form with or without a tail pattern. The first table relies on recognising
 * an installation by its folder name, while the second gives the core the real old folder
 * beforehand. A value that cannot be placed with certainty comes back unchanged. The remaining
 * tests read the log these calls leave and check how column settings are renumbered by value.
 */
#include "tests/fileconv/FileCoreFixture.h"

#include "platform/fs/FileSystem.h"
#include "services/ProgramFolder.h"

#include <unistd.h>

namespace {

struct MappingCase {
    // Becomes the suffix of the generated test name, so it must be unique within its table and
    // consist of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    const char* programFolder;
    const char* tail;  // empty: the test form
    const char* path;
    const char* mapped;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure output;
// without it the struct would be shown as raw bytes.
void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

class PathMappingTest : public FileCoreFixture, public ::testing::WithParamInterface<MappingCase> {};

// A local value gets the whole program folder, but a network value keeps its server and share and
// takes only the last folder name: with D:\app\newver, \\server\share\c6bn\temp becomes
// \\server\share\newver\temp.
TEST_P(PathMappingTest, MapsIntoTheProgramFolder) {
    const MappingCase& c = GetParam();
    SetProgramFolder(QString::fromUtf8(c.programFolder));
    const QString path = QString::fromUtf8(c.path);
    const QString tail = QString::fromUtf8(c.tail);
    // An empty tail picks the form that accepts anything below the installation folder. With a
    // tail, the rest of the value must also match the pattern, or the value stays as it is.
    const QString mapped =
        tail.isEmpty() ? core_.TestReplacementDefaultPath(path) : core_.ReplacementDefaultPath(path, tail);
    EXPECT_EQ(mapped, QString::fromUtf8(c.mapped));
}

// The optional b_ or t_ sits outside the capture group, so the group starts at the plain folder
// name. For \b_temp\work it holds temp\work, which is why the expected path ends in
// newver\temp\work, without the prefix.
constexpr const char* kTemp = R"(\\(?:b_|t_)?(temp.*))";
constexpr const char* kBackup = R"(\\(?:b_|t_)?(db\\backup.*))";
constexpr const char* kOutput = R"(\\(?:b_|t_)?(system\\output.*))";

// Rows whose path equals their mapped value are the refusals. In C:\b12\c6bn\temp both b12 and
// c6bn could be the installation, so the form without a tail leaves it alone; with the temp tail
// only c6bn is directly followed by \temp, and the value is mapped. C:\c2data\temp\x is refused in
// both forms because c2 runs on into data. Upper case is accepted, and the spelling of what
// follows the installation folder is kept, as in Temp.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathMappingTest,
    ::testing::Values(
        MappingCase{"local", R"(D:\app\newver)", "", R"(C:\old\c6bn\temp\a.txt)",
                    R"(D:\app\newver\temp\a.txt)"},
        MappingCase{"network", R"(D:\app\newver)", "", R"(\\server\share\c6bn\temp)",
                    R"(\\server\share\newver\temp)"},
        MappingCase{"noInstallation", R"(D:\app\newver)", "", R"(C:\data\temp)", R"(C:\data\temp)"},
        MappingCase{"upperCase", R"(D:\app\newver)", "", R"(C:\OLD\C6BN\Temp)", R"(D:\app\newver\Temp)"},
        MappingCase{"olderLine", R"(D:\app\newver)", "", R"(C:\x\b_harbel2000k_svr\log)",
                    R"(D:\app\newver\log)"},
        MappingCase{"numberedBn", R"(D:\app\newver)", "", R"(C:\x\t6bn_2\a)", R"(D:\app\newver\a)"},
        MappingCase{"rootTest", R"(Z:\)", "", R"(C:\old\c6bn\temp)", R"(Z:\temp)"},
        MappingCase{"dollarInFolder", R"(D:\app$1\new)", "", R"(C:\old\c6\temp)", R"(D:\app$1\new\temp)"},
        MappingCase{"tailPrefixed", R"(D:\app\newver)", kTemp, R"(C:\old\C6BN\b_temp\work)",
                    R"(D:\app\newver\temp\work)"},
        MappingCase{"tailNetwork", R"(D:\app\newver)", kBackup, R"(\\server\share\c6bn\db\backup)",
                    R"(\\server\share\newver\db\backup)"},
        MappingCase{"tailMismatch", R"(D:\app\newver)", kTemp, R"(C:\old\c6bn\db\backup)",
                    R"(C:\old\c6bn\db\backup)"},
        MappingCase{"tailOutput", R"(D:\app\newver)", kOutput, R"(C:\old\c6bn\t_system\output\x)",
                    R"(D:\app\newver\system\output\x)"},
        MappingCase{"rootTail", R"(Z:\)", kTemp, R"(C:\old\c6bn\temp\w)", R"(Z:\temp\w)"},
        MappingCase{"backslashDigit", R"(D:\app\1st)", kTemp, R"(C:\old\c6bn\temp)", R"(D:\app\1st\temp)"},
        // The folder name must end at a backslash or at the end of the value.
        MappingCase{"nameRunsOn", R"(D:\app\newver)", "", R"(C:\c2data\temp\x)", R"(C:\c2data\temp\x)"},
        MappingCase{"nameAtEnd", R"(D:\app\newver)", "", R"(C:\old\c6bn)", R"(D:\app\newver)"},
        MappingCase{"nameRunsOnTail", R"(D:\app\newver)", kTemp, R"(C:\c2data\temp\x)",
                    R"(C:\c2data\temp\x)"},
        // Two folders that could be the installation: which one is meant cannot be told.
        MappingCase{"twoPaths", R"(D:\app\newver)", "", R"(C:\a\c6bn\temp;C:\b\c6bn\temp)",
                    R"(C:\a\c6bn\temp;C:\b\c6bn\temp)"},
        MappingCase{"folderAboveFits", R"(D:\app\newver)", "", R"(C:\b12\c6bn\temp)", R"(C:\b12\c6bn\temp)"},
        MappingCase{"twoPathsTail", R"(D:\app\newver)", kTemp, R"(C:\a\c6bn\temp;C:\b\c6bn\temp)",
                    R"(C:\a\c6bn\temp;C:\b\c6bn\temp)"},
        // Only one of them is followed by what the tail asks for.
        MappingCase{"folderAboveFitsTail", R"(D:\app\newver)", kTemp, R"(C:\b12\c6bn\temp\w)",
                    R"(D:\app\newver\temp\w)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OldFolderCase {
    const char* name;
    // Set on the core before the mapping call. It may have a name such as Velmor that the
    // recognition by name would not accept.
    const char* oldFolder;
    const char* tail;  // empty: the test form
    const char* path;
    const char* mapped;
};

void PrintTo(const OldFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class OldFolderMappingTest : public FileCoreFixture, public ::testing::WithParamInterface<OldFolderCase> {};

// The actual old installation folder is tried first, in any case, whatever its name.
TEST_P(OldFolderMappingTest, MapsTheActualOldFolderFirst) {
    const OldFolderCase& c = GetParam();
    SetProgramFolder(QStringLiteral(R"(D:\app\newver)"));
    // Knowing the real folder settles what the name alone leaves open: C:\b12\c6bn\temp stays
    // unchanged in the first table, but maps to D:\app\newver\temp here because the old folder is
    // C:\b12\c6bn.
    core_.setOldApplicationPath(QString::fromUtf8(c.oldFolder));
    const QString path = QString::fromUtf8(c.path);
    const QString tail = QString::fromUtf8(c.tail);
    const QString mapped =
        tail.isEmpty() ? core_.TestReplacementDefaultPath(path) : core_.ReplacementDefaultPath(path, tail);
    EXPECT_EQ(mapped, QString::fromUtf8(c.mapped));
}

// In a list joined by semicolons each path is judged by itself: those below the old folder are
// mapped, while F:\kept, the empty entry between two semicolons and the longer name VelmorX stay
// in place. With a tail, the entry that does not match it also stays. A value outside the old
// folder still falls back to recognition by name, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, OldFolderMappingTest,
    ::testing::Values(OldFolderCase{"plainName", R"(E:\Data\Velmor)", "", R"(e:\data\VELMOR\temp\x)",
                                    R"(D:\app\newver\temp\x)"},
                      OldFolderCase{"wholeValue", R"(E:\Data\Velmor)", "", R"(E:\Data\Velmor)",
                                    R"(D:\app\newver)"},
                      OldFolderCase{"longerName", R"(E:\Data\Velmor)", "", R"(E:\Data\VelmorX\temp)",
                                    R"(E:\Data\VelmorX\temp)"},
                      OldFolderCase{"backupTail", R"(E:\Data\Velmor)", kBackup,
                                    R"(E:\Data\Velmor\db\backup\d)", R"(D:\app\newver\db\backup\d)"},
                      OldFolderCase{"prefixedTail", R"(E:\Data\Velmor)", kTemp, R"(E:\Data\Velmor\B_temp\w)",
                                    R"(D:\app\newver\temp\w)"},
                      OldFolderCase{"tailMismatch", R"(E:\Data\Velmor)", kTemp, R"(E:\Data\Velmor\db)",
                                    R"(E:\Data\Velmor\db)"},
                      OldFolderCase{"ambiguousByName", R"(C:\b12\c6bn)", "", R"(C:\b12\c6bn\temp)",
                                    R"(D:\app\newver\temp)"},
                      // A list of paths that begins in the old installation is mapped path by path.
                      OldFolderCase{"everyPathOfAList", R"(C:\old\c6bn)", "",
                                    R"(C:\old\c6bn\a;C:\old\c6bn\b)", R"(D:\app\newver\a;D:\app\newver\b)"},
                      OldFolderCase{"everyPathOfAListNamedOtherwise", R"(E:\Data\Velmor)", "",
                                    R"(E:\Data\Velmor\a;e:\data\velmor\b;F:\kept;;E:\Data\VelmorX)",
                                    R"(D:\app\newver\a;D:\app\newver\b;F:\kept;;E:\Data\VelmorX)"},
                      OldFolderCase{"everyPathOfAListWithTheTail", R"(E:\Data\Velmor)", kTemp,
                                    R"(E:\Data\Velmor\temp\a;E:\Data\Velmor\b_temp\b;E:\Data\Velmor\db)",
                                    R"(D:\app\newver\temp\a;D:\app\newver\temp\b;E:\Data\Velmor\db)"},
                      OldFolderCase{"otherInstallation", R"(E:\Data\Velmor)", "", R"(C:\old\c6bn\temp)",
                                    R"(D:\app\newver\temp)"}),
    [](const auto& info) { return std::string(info.param.name); });

// An old folder chosen through a link, whose real name does not look like an installation folder: the
// old settings name it by its real path, which maps as the chosen spelling does.
TEST_F(FileCoreFixture, TheRealPathOfAnOldFolderChosenThroughALinkMapsAsItsChosenSpelling) {
    SetProgramFolder(QStringLiteral("D:\\app\\newver"));
    // This folder and the link to it are both created before the core is told the chosen path, so
    // the link can be resolved from then on.
    const QString real = temp_.windows() + QStringLiteral("Office Data");
    fs::createFolderPath(real);
    const QString chosen = temp_.windows() + QStringLiteral("chosen");
    // The system call needs native UTF-8 paths rather than the drive-letter form used elsewhere in
    // the test. A failure ends the test here, since the later checks mean nothing without the
    // link.
    ASSERT_EQ(::symlink(fs::toNative(real).toUtf8().constData(), fs::toNative(chosen).toUtf8().constData()),
              0);
    core_.setOldApplicationPath(chosen);
    // The upper-case spelling shows that the real path, like the chosen one, is compared without
    // regard to case.
    for (const QString& spelling : {chosen, real, real.toUpper()}) {
        SCOPED_TRACE(spelling.toStdString());
        EXPECT_EQ(core_.TestReplacementDefaultPath(spelling + QStringLiteral("\\temp\\a.txt")),
                  QStringLiteral("D:\\app\\newver\\temp\\a.txt"));
        EXPECT_EQ(
            core_.ReplacementDefaultPath(spelling + QStringLiteral("\\b_temp\\w"), QString::fromUtf8(kTemp)),
            QStringLiteral("D:\\app\\newver\\temp\\w"));
        // Appending X turns each spelling into a different, longer folder name, which must not be
        // taken for the old installation.
        EXPECT_EQ(core_.TestReplacementDefaultPath(spelling + QStringLiteral("X\\temp")),
                  spelling + QStringLiteral("X\\temp"));
    }
}

TEST_F(FileCoreFixture, AmbiguousValueIsLogged) {
    SetProgramFolder(QStringLiteral("D:\\app\\newver"));
    // The returned value is of no interest here; the call is made for its log entry, which has to
    // quote the ambiguous value in full and must not announce a new path.
    core_.TestReplacementDefaultPath(QStringLiteral("C:\\a\\c6bn\\t;C:\\b\\c6bn\\t"));
    const QString log = log_.log();
    EXPECT_TRUE(log.contains("【INFO】TestReplacementDefaultPath: ")) << log.toStdString();
    EXPECT_TRUE(log.contains("C:\\a\\c6bn\\t;C:\\b\\c6bn\\t\r\n"));
    EXPECT_FALSE(log.contains("NewPath="));
}

TEST_F(FileCoreFixture, MappingIsLogged) {
    SetProgramFolder(QStringLiteral("D:\\app\\newver"));
    core_.TestReplacementDefaultPath(QStringLiteral("C:\\old\\c6bn\\a"));
    core_.ReplacementDefaultPath(QStringLiteral("C:\\data"), QString::fromUtf8(kTemp));
    const QString log = log_.log();
    EXPECT_TRUE(log.contains("TestReplacementDefaultPath.OldPath=C:\\old\\c6bn\\a"));
    EXPECT_TRUE(log.contains("TestReplacementDefaultPath.NewPath=D:\\app\\newver\\a"));
    EXPECT_TRUE(log.contains("ReplacementDefaultPath.OldPath=C:\\data"));
    // The closing bracket before the name matters: the first call has already logged
    // TestReplacementDefaultPath.NewPath=, which contains the shorter name, so a search without
    // the bracket would find that entry and fail.
    EXPECT_FALSE(log.contains("】ReplacementDefaultPath.NewPath="));
}

struct RenumberCase {
    const char* name;
    // Selects which keys are renumbered. In the table, 1 takes the column keys and leaves
    // FrozenCol, RowHeight and names ending in Align alone, while 0 takes just the names ending in
    // Align.
    qint16 mode;
    std::vector<std::pair<const char*, QVariant>> before;
    // Expected values in the order the keys were added, not in the order of their numbers; keys
    // that are not taken keep their old value.
    std::vector<int> after;
};

void PrintTo(const RenumberCase& c, std::ostream* os) {
    *os << c.name;
}

class RenumberTest : public FileCoreFixture, public ::testing::WithParamInterface<RenumberCase> {};

TEST_P(RenumberTest, NumbersTakenKeysInOrderOfTheirValues) {
    const RenumberCase& c = GetParam();
    cGroupItem group;
    for (const auto& [key, value] : c.before)
        group.cSubItems().Add(QString::fromUtf8(key), QString())->setValue(value);
    // Works in place on the group: the values change, but the entries keep their positions, so the
    // loop below can compare them by index.
    core_.RenumberColumnOrder(group, c.mode);
    std::vector<int> after;
    for (const cSubItemPtr& entry : group.cSubItems()) after.push_back(entry->Value().toInt());
    EXPECT_EQ(after, c.after);
}

// Equal values are numbered from the last entry back to the first. For A=3, B=1, C=3, D=2, E=1 the
// order is E, B, D, C, A, which gives A=5, B=2, C=4, D=3, E=1. Text is compared as a number, so
// "2.5" comes after "1" and the two become 2 and 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenumberTest,
    ::testing::Values(
        RenumberCase{"columns",
                     1,
                     {{"FrozenCol", 0}, {"RowHeight", 255}, {"ColA", 5}, {"ColB", 2}, {"ColAAlign", 1}},
                     {0, 255, 2, 1, 1}},
        RenumberCase{"equalValues", 1, {{"A", 3}, {"B", 1}, {"C", 3}, {"D", 2}, {"E", 1}}, {5, 2, 4, 3, 1}},
        RenumberCase{"textValues", 1, {{"A", "2.5"}, {"B", "1"}}, {2, 1}},
        RenumberCase{"nothingTaken", 1, {{"FrozenCol", 7}, {"XAlign", 9}}, {7, 9}},
        RenumberCase{"alignMode", 0, {{"ColA", 5}, {"AAlign", 9}, {"BAlign", 4}}, {5, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Text is acceptable as long as it converts to a number; "x" does not, and the error reaches the
// caller instead of the entry being skipped.
TEST_F(FileCoreFixture, RenumberFailsOnAValueThatIsNoNumber) {
    cGroupItem group;
    group.cSubItems().Add(QStringLiteral("A"), QString())->setValue(QStringLiteral("x"));
    EXPECT_THROW(core_.RenumberColumnOrder(group, 1), vb::VbError);
}

}  // namespace
