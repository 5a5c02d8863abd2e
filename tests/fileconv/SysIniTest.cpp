/*
 * Checks the smaller settings procedures of the core: environment, mail, tax, window and export
 * settings. The first tests look at values, above all the map product; a table then checks which
 * old files are selected and where they land. Most procedures merge old sections into the new
 * file, while the export settings replace it with the old bytes. The last tests feed in old files
 * with unusual line ends, a byte-order mark or no section at all, and follow the stamp, the
 * registration lists and the reported shortfalls.
 */
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "services/RunShortfalls.h"
#include "tests/fileconv/SettingsFiles.h"

#include <functional>

namespace {

using settings::ini;
using settings::kMissing;
using settings::value;

class SysIniTest : public FileCoreFixture {
protected:
    // Takes a path relative to the new installation, so tests can name files in subfolders of
    // system as well.
    QString target(const QString& relative) const { return newFolder_ + QStringLiteral("\\") + relative; }
};

// ---- the map product of the environment settings ----

struct MapCase {
    // An empty text is not the same as null: it writes the key without a value, which counts as an
    // old setting and clears the new one.
    const char* oldArea;  // nullptr: no such key
    const char* newArea;  // nullptr: no such key
    const char* expected;
};

class SysEnvMapTest : public SysIniTest, public ::testing::WithParamInterface<MapCase> {};

// The key エリア is checked against a fixed set of products, while its neighbour Zoom must arrive in
// every case, so a rejected product does not cost the rest of the section.
TEST_P(SysEnvMapTest, KeepsOnlyTheProductsStillOffered) {
    const MapCase& c = GetParam();
    QString fresh = QStringLiteral("[MAP]\nOwn=1\n");
    // Added only when the case has a value, so the sections can be built with and without the key.
    if (c.newArea) fresh += QStringLiteral("エリア=%1\n").arg(c.newArea);
    addNewFile("system\\sysenv.ini", ini(fresh));
    QString old = QStringLiteral("[MAP]\nZoom=3\n");
    if (c.oldArea) old += QStringLiteral("エリア=%1\n").arg(c.oldArea);
    addOldFile("system\\sysenv.ini", ini(old));
    ASSERT_EQ(core_.DoSysEnv(), ProcedureResult::True);
    EXPECT_EQ(value(target("system\\sysenv.ini"), "MAP", "エリア"), QString::fromUtf8(c.expected));
    EXPECT_EQ(value(target("system\\sysenv.ini"), "MAP", "Zoom"), "3");
}

// The comparison respects case: MAPPLE is kept and mapple gives an empty value. ZENRIN in the old
// file is emptied and does not fall back to the new file's MAPPLE, but ZENRIN that only the new
// file holds is left alone. With the key on neither side none is created.
INSTANTIATE_TEST_SUITE_P(Table, SysEnvMapTest,
                         ::testing::Values(MapCase{"MAPPLE", nullptr, "MAPPLE"},
                                           MapCase{"PROATLASW3", "X", "PROATLASW3"},
                                           MapCase{"PROATLASW2", nullptr, "PROATLASW2"},
                                           MapCase{"PROATLASSV", nullptr, "PROATLASSV"},
                                           MapCase{"mapple", nullptr, ""}, MapCase{"ZENRIN", "MAPPLE", ""},
                                           MapCase{"", "MAPPLE", ""}, MapCase{nullptr, "ZENRIN", "ZENRIN"},
                                           MapCase{nullptr, nullptr, "<missing>"}));

// Covers four kinds of section: in both files, only in the new one, unlisted in the old one, and
// listed but absent from the new one. The last is created in the target.
TEST_F(SysIniTest, EnvironmentMergesListedSectionsOnly) {
    addNewFile("system\\sysenv.ini", ini("[Mailer]\nSmtp=new\nPort=587\n[Ver7]\nK=1\n"));
    addOldFile("system\\sysenv.ini", ini("[Mailer]\nSmtp=old\n[Custom]\nK=1\n[TouImageFolder]\nPath=x\n"));
    ASSERT_EQ(core_.DoSysEnv(), ProcedureResult::True);
    const QString t = target("system\\sysenv.ini");
    // The old value wins and keeps its place; Port, known only to the new file, is added behind
    // it.
    EXPECT_EQ(settings::lines(t, "Mailer"), QStringList({"Smtp=old", "Port=587"}));
    EXPECT_EQ(value(t, "Ver7", "K"), "1");
    EXPECT_EQ(value(t, "Custom", "K"), kMissing);
    EXPECT_EQ(value(t, "TouImageFolder", "Path"), "x");
    EXPECT_TRUE(settings::stamped(t));
}

// ---- which files each member selects and where they go ----

struct TargetCase {
    const char* old;
    const char* target;  // nullptr: not selected
};

class SysIniTargetTest : public SysIniTest, public ::testing::WithParamInterface<TargetCase> {
protected:
    // Picks the procedure by a part of the file name, so a table row needs no function of its own.
    // Names that match none of the four go to DoSysTax, so a row for another procedure needs a
    // branch here first.
    ProcedureResult run(const QString& name) {
        if (name.contains("sysenv", Qt::CaseInsensitive)) return core_.DoSysEnv();
        if (name.contains("sysmail", Qt::CaseInsensitive)) return core_.DoSysMail();
        if (name.contains("windat", Qt::CaseInsensitive)) return core_.DoWinDat();
        if (name.contains("sysexp", Qt::CaseInsensitive)) return core_.DoSysExp();
        return core_.DoSysTax();
    }
};

// A selected file must end stamped at the expected path with one registered target. For one that
// is not selected the procedure still answers True, but registers nothing and writes no count
// line.
TEST_P(SysIniTargetTest, SelectsAndPlaces) {
    const TargetCase& c = GetParam();
    const QString old = QString::fromUtf8(c.old);
    addOldFile(old, ini("[Edition]\nOld=1\n"));
    ASSERT_EQ(run(old), ProcedureResult::True);
    if (c.target) {
        EXPECT_TRUE(settings::stamped(target(QString::fromUtf8(c.target))));
        EXPECT_EQ(processedTarget_->Count(), 1);
    } else {
        EXPECT_EQ(processedTarget_->Count(), 0);
        EXPECT_FALSE(log_.log().contains("count:"));
    }
}

// Prefixes b_ and t_ disappear from folder and file names, while a name in front, such as usr01 or
// yamada, is kept. windat.ini is also taken from a subfolder of system, but sysexp needs a number
// and must lie directly in system. A further extension such as .bak and a folder outside system
// rule a file out.
INSTANTIATE_TEST_SUITE_P(Table, SysIniTargetTest,
                         ::testing::Values(TargetCase{"system\\usr01sysmail.ini", "system\\usr01sysmail.ini"},
                                           TargetCase{"b_system\\systax.ini", "system\\systax.ini"},
                                           TargetCase{"system\\sub\\windat.ini", "system\\sub\\windat.ini"},
                                           TargetCase{"t_system\\yamadasysenv.ini",
                                                      "system\\yamadasysenv.ini"},
                                           TargetCase{"system\\sysexp12.ini", "system\\sysexp12.ini"},
                                           TargetCase{"b_system\\b_sysexp1.ini", "system\\sysexp1.ini"},
                                           TargetCase{"system\\sysexp.ini", nullptr},
                                           TargetCase{"system\\sub\\sysexp1.ini", nullptr},
                                           TargetCase{"system\\sysenv.ini.bak", nullptr},
                                           TargetCase{"html\\sysmail.ini", nullptr}));

// The export settings are the old file's bytes, whatever the new file held, then stamped.
TEST_F(SysIniTest, ExportSettingsReplaceTheNewFileByteForByte) {
    const QString t = addNewFile("system\\sysexp1.ini", ini("[Ver7]\nK=1\n[Export]\nNew=1\n"));
    // The second byte of 表, ソ and 能 in CP932 is 0x5C, the backslash, so code that treated the text
    // byte by byte could damage these values.
    QByteArray old = ini("[Export]\nColumns=表,ソ,能\n[Layout]\n");
    // The length counts 6 bytes for "Twice=", 2 for the character and 2 for CR LF. Raw bytes are
    // used because encoding from text would let the encoder choose the spelling.
    old += QByteArray("Twice=\xFA\x40\r\n", 10);  // a character the code page spells in two ways
    addOldFile("system\\sysexp1.ini", old);
    ASSERT_EQ(core_.DoSysExp(), ProcedureResult::True);
    const QByteArray written = fs::readFile(t);
    // A prefix check and not equality, because the stamp is added behind the old bytes.
    EXPECT_TRUE(written.startsWith(old)) << written.toStdString();
    EXPECT_EQ(value(t, "Ver7", "K"), kMissing);
    EXPECT_EQ(value(t, "Export", "New"), kMissing);
    EXPECT_EQ(value(t, "Export", "Columns"), "表,ソ,能");
    EXPECT_TRUE(settings::stamped(t));
}

// The flag is raised between two files: the procedure finishes the first one completely, with
// stamp and registration, then answers False before it touches the second.
TEST_F(SysIniTest, AbortBeforeTheSecondFileKeepsTheFirst) {
    progress_->setDisplayInterval(0);  // the first file's detail reaches its panel at once
    addOldFile("system\\sysmail.ini", ini("[MailSend]\nRetry=3\n"));
    addOldFile("system\\usr01sysmail.ini", ini("[MailSend]\nRetry=4\n"));
    int seen = 0;
    // The first file's detail text is the moment to set the flag.
    struct AbortOnDetail : FakeCaptionPanel {
        // Plain pointers to the fixture's core and to the test's counter; both have to live for as
        // long as captions arrive.
        cZelkFileConvertCore* core;
        int* seen;
        void setCaption(const QString& caption) override {
            // The base class still gets the caption, so the panel goes on recording it like the
            // ordinary one.
            FakeCaptionPanel::setCaption(caption);
            ++*seen;
            core->setAbort(true);
        }
    };
    auto panel = std::make_shared<AbortOnDetail>();
    panel->core = &core_;
    panel->seen = &seen;
    // Takes the place of the detail panel for this test, so it has to be bound before the run
    // starts.
    progress_->bindSecondaryDescription(panel);
    EXPECT_EQ(core_.DoSysMail(), ProcedureResult::False);
    // A second detail text would mean that the next file was also processed after the flag was
    // set.
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(settings::stamped(target("system\\sysmail.ini")));
    EXPECT_FALSE(fs::fileExists(target("system\\usr01sysmail.ini")));
    EXPECT_EQ(processedTarget_->Count(), 1);
}

// ---- old files as editors leave them ----

struct LineEndCase {
    const char* name;
    // Works on the text and returns bytes, so a case can choose the encoding as well as the line
    // ends.
    std::function<QByteArray(const QString& text)> bytes;  // of the old file's text
};

void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << c.name;
}

// The old file is the only thing that varies; the new file and the expected result are the same
// for each case.
class SysEnvLineEndTest : public SysIniTest, public ::testing::WithParamInterface<LineEndCase> {};

// Whatever ends the old file's lines, and a byte-order mark before its first section, its settings
// reach the new file, which is written in CP932 with CR LF.
TEST_P(SysEnvLineEndTest, OldSettingsArrive) {
    addNewFile("system\\sysenv.ini", ini("[Mailer]\nSmtp=new\nPort=587\n"));
    addOldFile("system\\sysenv.ini",
               GetParam().bytes(QStringLiteral("[Mailer]\nSmtp=old\nName=営業所\n[FAX]\nNo=03\n")));
    ASSERT_EQ(core_.DoSysEnv(), ProcedureResult::True);
    const QString t = target("system\\sysenv.ini");
    // The same list is expected whatever the input form. 営業所 is included because a wrong guess at
    // the encoding would garble it while the ASCII keys still looked right.
    EXPECT_EQ(settings::lines(t, "Mailer"), QStringList({"Smtp=old", "Name=営業所", "Port=587"}));
    EXPECT_EQ(value(t, "FAX", "No"), "03");
    EXPECT_TRUE(settings::stamped(t));
    const QByteArray written = fs::readFile(t);
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
    // Each CR must belong to a CR LF pair: a CR left over from the old file would make the first
    // count larger.
    EXPECT_EQ(written.count('\r'), written.count("\r\n"));
    EXPECT_TRUE(log_.result().isEmpty()) << log_.result().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, SysEnvLineEndTest,
                         ::testing::Values(LineEndCase{"CrLf", [](const QString& text) { return ini(text); }},
                                           LineEndCase{"CrOnly",
                                                       [](const QString& text) {
                                                           // Replaced after encoding, so the file holds a bare
                                                           // CR between lines and no LF at all.
                                                           return ini(text).replace("\r\n", "\r");
                                                       }},
                                           LineEndCase{"Utf8WithMark",
                                                       [](const QString& text) {
                                                           // The text is not passed through ini, so its lines
                                                           // end in a bare LF; this case covers that line end
                                                           // together with UTF-8 and the mark.
                                                           return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// An old file that holds text but no section gives nothing to convert: it is named in the log and the
// result text as work not done, and the target is not stamped, so that a run after the repair of the
// old file converts it.
TEST_F(SysIniTest, AnOldFileWithoutAnySectionIsAShortfallAndLeavesTheTargetUnstamped) {
    addNewFile("system\\sysenv.ini", ini("[Mailer]\nSmtp=new\n"));
    // The explicit length of 11 is 8 bytes for "Smtp=old" and 3 for the binary tail; without it
    // the array would end at the zero byte.
    const QString old = addOldFile("system\\sysenv.ini", QByteArray("Smtp=old\x00\x01\xff", 11));
    // Work left undone is not a failure: the procedure answers True, and the shortfall list
    // carries the message.
    ASSERT_EQ(core_.DoSysEnv(), ProcedureResult::True);
    const QString t = target("system\\sysenv.ini");
    EXPECT_FALSE(settings::stamped(t));
    EXPECT_EQ(value(t, "Mailer", "Smtp"), "new");
    const QString line = "[cZelkFileConvertCore.DoSysEnv] " + fs::displayPath(old) +
                         " にセクションが見つからないため、コンバートしていません。";
    EXPECT_EQ(Shortfalls().Lines(), QStringList{line});
    EXPECT_TRUE(log_.result().contains(line));
    EXPECT_TRUE(log_.log().contains("【WARN】" + line));
    // A target without a registration is not taken for converted, which matches the missing stamp.
    EXPECT_EQ(registered(*processedTarget_, t), nullptr);

    fs::writeFile(old, ini("[Mailer]\nSmtp=old\n"));
    // Shortfalls and the list of processed sources outlive a single run, so both are reset to make
    // the next call behave like a fresh one. The empty check at the end would otherwise see the
    // first run's entry.
    Shortfalls().Clear();
    core_.setProcessedSourceFiles(std::make_shared<cGroupItems>());
    ASSERT_EQ(core_.DoSysEnv(), ProcedureResult::True);
    EXPECT_EQ(value(t, "Mailer", "Smtp"), "old");
    EXPECT_TRUE(settings::stamped(t));
    EXPECT_TRUE(Shortfalls().IsEmpty());
}

}  // namespace
