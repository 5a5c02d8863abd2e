/*
 * Checks how an INI document is parsed from bytes, read, edited and turned back into bytes. The
 * parameterized suites pass table rows to one test body: the read rows look values up in fixture
 * files, while the edit rows carry a callable that runs on parsed bytes. Plain tests cover line
 * ends, byte-order marks, refused input and large sections. Edits are judged by the whole output
 * of toBytes(), so a stray change to a line that the edit did not name fails too. Documents are
 * built in memory inside the tests, so no state passes from one test to the next.
 */
#include "platform/profile/IniDocument.h"

#include "platform/text/Cp932.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>
#include <QFile>
#include <functional>

using profile::IniDocument;

namespace {

// Lets the tables hold readable Japanese text while the document gets the bytes a CP932 file would
// hold. Plain ASCII text comes out with the same bytes it went in with.
QByteArray cp(const char* utf8) {
    return text::encodeCp932(QString::fromUtf8(utf8));
}
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A failed open is reported but does not stop the test: readAll() then gives an empty array, and
// the mismatches that follow come from that first failure.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(VMR_TEST_DATA "/profile/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// basic.ini, lf-only.ini and cr-only.ini hold the same lines, ended with CR LF, LF and CR alone;
// bom-utf8.ini holds them from the first section on in UTF-8 after a byte-order mark.
const char* const kReadFixtures[] = {"basic.ini", "lf-only.ini", "cr-only.ini", "bom-utf8.ini"};

// The strings are UTF-8 and go through u() before use. An expected "dflt" means that the lookup
// found nothing, while an expected "" means that the key is there without a value.
struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;  // with the default "dflt"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failing row would be printed as raw bytes, here mere pointers.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.section << "/" << c.key;
}

class StringRead : public ::testing::TestWithParam<ReadCase> {};

// Runs each row against the four fixtures, so a result that depends on line ends or encoding fails
// with the name of the fixture concerned.
TEST_P(StringRead, TrimsUnquotesAndFallsBackToTheDefault) {
    const ReadCase& c = GetParam();
    for (const char* name : kReadFixtures) {
        IniDocument doc = IniDocument::fromBytes(fixture(name));
        EXPECT_EQ(doc.stringValue(u(c.section), u(c.key), "dflt"), u(c.expected)) << name;
        // A section taken whole answers each key as the document does.
        EXPECT_EQ(doc.sectionValues(u(c.section)).stringValue(u(c.key), "dflt"), u(c.expected)) << name;
    }
}

// Outer blanks go first, then one matching pair of quotes: the Title line holds "  quoted  " in
// quotes and keeps the blanks inside them. Mixed starts with a double and ends with a single
// quote, so both stay. Lead loses the blanks after "=" but keeps the two between its words.
// Eq=x=1=2 splits at the first "=", which leaves x=1=2 as the value. A line without "=" is no key,
// so "bare line" gives the default.
INSTANTIATE_TEST_SUITE_P(
    Values, StringRead,
    ::testing::Values(ReadCase{"Window", "Width", "1024"},  // first of two spellings, first section only
                      ReadCase{"WINDOW", "width", "1024"}, ReadCase{" Window ", "\tWidth ", "1024"},
                      ReadCase{"Window", "title", "  quoted  "}, ReadCase{"Window", "Single", "x"},
                      ReadCase{"Window", "Mixed", "\"a'"}, ReadCase{"Window", "Lead", "two  words"},
                      ReadCase{"Window", "Tab", "v"}, ReadCase{"Window", "Eq", "x=1=2"},
                      ReadCase{"Window", "Empty", ""}, ReadCase{"Window", "Missing", "dflt"},
                      ReadCase{"Window", "bare line", "dflt"}, ReadCase{"Nowhere", "Width", "dflt"},
                      ReadCase{"Ｗindow", "Width", "dflt"},  // only ASCII letters fold
                      ReadCase{"表ゾ", "ソ㎡", "表示\\値"}, ReadCase{"Bracket", "k", "v"}));

struct IntCase {
    const char* key;
    int expected;  // with the default 5
};

class IntRead : public ::testing::TestWithParam<IntCase> {};

// The default 5 is not the number in any fixture value used here, so a fallback can be told from a
// conversion that gave 0. The document and a section taken whole must convert alike.
TEST_P(IntRead, TakesSignAndLeadingDigits) {
    IniDocument doc = IniDocument::fromBytes(fixture("basic.ini"));
    EXPECT_EQ(doc.intValue("Window", GetParam().key, 5), GetParam().expected) << GetParam().key;
    EXPECT_EQ(doc.sectionValues("Window").intValue(GetParam().key, 5), GetParam().expected) << GetParam().key;
}

// Digits are read up to the first other character, so 12ab gives 12. Text without leading digits,
// abc, gives 0 and not the default; an empty value gives 5, as a missing key does. QuotedInt shows
// that the quotes are removed before the number is read.
INSTANTIATE_TEST_SUITE_P(Values, IntRead,
                         ::testing::Values(IntCase{"Neg", -1}, IntCase{"Plus", 7}, IntCase{"Num", 12},
                                           IntCase{"Word", 0}, IntCase{"Empty", 5}, IntCase{"Missing", 5},
                                           IntCase{"QuotedInt", 42}, IntCase{"Width", 1024}));

// 99999999999 lies beyond 2147483647, the limit of a 32-bit int. It must stop at the limit instead
// of wrapping round, and the default 0 would give away a fallback.
TEST(IntRead, HugeNumbersStopAtTheLimits) {
    IniDocument doc = IniDocument::fromBytes("[s]\r\nbig=99999999999\r\nsmall=-99999999999\r\n");
    EXPECT_EQ(doc.intValue("s", "big", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(doc.intValue("s", "small", 0), std::numeric_limits<int>::min());
}

// "s" finds [S] because case is ignored, and the later [s] is not merged in: other=4 stays unseen
// and gives the default 0. Of Key=1 and key=2 the first wins.
TEST(SectionRead, SectionValuesKeepTheFirstSectionAndTheFirstSpellingOfAKey) {
    const IniDocument doc =
        IniDocument::fromBytes("[S]\r\nKey=1\r\nkey=2\r\n[T]\r\nx=3\r\n[s]\r\nother=4\r\n");
    const profile::SectionValues values = doc.sectionValues("s");
    EXPECT_EQ(values.intValue("KEY", 0), 1);
    EXPECT_EQ(values.intValue("other", 0), 0);
    EXPECT_EQ(values.intValue("x", 0), 0);
    // A section that is not there still gives a usable object, which answers with the caller's
    // default.
    EXPECT_EQ(doc.sectionValues("none").intValue("Key", 9), 9);
    // A line break in the key is an error, not a missing key that would quietly give the default
    // 0.
    EXPECT_THROW(values.intValue("Key\n", 0), vb::VbError);
}

// Lines come back as they stand, with their quotes, the blanks around "=", comments, repeated keys
// and lines without "=". stringValue() trims and unquotes; here that would lose text when the list
// is written back.
TEST(SectionRead, ReturnsEveryNonEmptyLineOfTheFirstSection) {
    for (const char* name : kReadFixtures) {
        IniDocument doc = IniDocument::fromBytes(fixture(name));
        QStringList expected = {"Width=1024", "WIDTH=999",        "Title  =  \"  quoted  \"",
                                "Single='x'", "Mixed=\"a'",       "Neg=-1",
                                "Plus=+7",    "Num=12ab",         "Word=abc",
                                "Empty=",     "QuotedInt=\"42\"", "Lead=   two  words",
                                "Tab=\tv",    "Eq=x=1=2",         "; comment inside",
                                "bare line"};
        EXPECT_EQ(doc.sectionLines("window"), expected) << name;
        EXPECT_EQ(doc.sectionLines(u("表ゾ")), QStringList{u("ソ㎡=表示\\値")}) << name;
        EXPECT_TRUE(doc.sectionLines("Nowhere").isEmpty()) << name;
    }
}

// [b] and [order] repeat earlier names in another case, so they add nothing and the first spelling
// is the one reported. [Order] counts although it has no lines. Entries before the first header
// belong to no named section.
TEST(SectionRead, NamesEverySectionOnceInFileOrder) {
    const IniDocument doc =
        IniDocument::fromBytes("; head\r\n[B]\r\nx=1\r\n[Order]\r\n[b]\r\ny=2\r\n[C]\r\n[order]\r\n");
    EXPECT_EQ(doc.sectionNames(), QStringList({"B", "Order", "C"}));
    EXPECT_TRUE(IniDocument::fromBytes("x=1\r\n").sectionNames().isEmpty());
}

struct EditCase {
    const char* name;
    const char* before;
    // Returns what the edit itself returned, its claim to have changed the document.
    std::function<bool(IniDocument&)> edit;
    const char* after;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class Edit : public ::testing::TestWithParam<EditCase> {};

// The expected flag is worked out from the row: equal texts before and after demand false. An edit
// that changes nothing but reports a change therefore fails, as does the reverse.
TEST_P(Edit, ChangesOnlyTheLinesItMust) {
    const EditCase& c = GetParam();
    IniDocument doc = IniDocument::fromBytes(cp(c.before));
    bool changed = c.edit(doc);
    EXPECT_EQ(doc.toBytes(), cp(c.after));
    EXPECT_EQ(changed, QByteArray(c.before) != QByteArray(c.after));
}

// The closure runs long after this function has returned. It copies the pointers only, which is
// enough because the callers pass string literals, and those live as long as the program.
auto setValue(const char* s, const char* k, const char* v) {
    return [=](IniDocument& d) { return d.setValue(u(s), u(k), u(v)); };
}
// The list is copied into the closure, since the argument is gone by the time the edit runs.
auto setLines(const char* s, QStringList lines) {
    return [=](IniDocument& d) { return d.setSectionLines(u(s), lines); };
}
auto removeKey(const char* s, const char* k) {
    return [=](IniDocument& d) { return d.removeKey(u(s), u(k)); };
}
auto removeSection(const char* s) {
    return [=](IniDocument& d) { return d.removeSection(u(s)); };
}

// An update replaces the value alone: "  Key = old" becomes "  Key = new" with its indent and
// blanks. A new key goes behind the last key, so z=3 lands after x=1 and before "; next"; in a
// section without keys it goes right under the header. Added lines take the line end of the file.
// A last line without an end gets one only when something is written behind it: x=1 becomes x=2
// with no end, but gains CR LF before [new].
INSTANTIATE_TEST_SUITE_P(
    KeyWrites, Edit,
    ::testing::Values(
        EditCase{"FirstOccurrenceInPlace", "[s]\r\n  Key = old\r\nkey=dup\r\n", setValue("S", "KEY", "new"),
                 "[s]\r\n  Key = new\r\nkey=dup\r\n"},
        EditCase{"SameValue", "[s]\r\nk=v\r\n", setValue("s", "k", "v"), "[s]\r\nk=v\r\n"},
        EditCase{"AfterLastKeyBeforeComment", "[a]\r\nx=1\r\n; next\r\n\r\n[b]\r\ny=2\r\n",
                 setValue("a", "z", "3"), "[a]\r\nx=1\r\nz=3\r\n; next\r\n\r\n[b]\r\ny=2\r\n"},
        EditCase{"SectionWithoutKeys", "[a]\r\n\r\n[b]\r\n", setValue("a", "z", "3"),
                 "[a]\r\nz=3\r\n\r\n[b]\r\n"},
        EditCase{"NewSectionAtEnd", "[a]\r\nx=1\r\n", setValue(" new ", " k ", "v"),
                 "[a]\r\nx=1\r\n[new]\r\nk=v\r\n"},
        EditCase{"NoFinalLineEnd", "[a]\r\nx=1", setValue("new", "k", "v"), "[a]\r\nx=1\r\n[new]\r\nk=v\r\n"},
        EditCase{"LastLineWithoutEndUpdated", "[a]\r\nx=1", setValue("a", "x", "2"), "[a]\r\nx=2"},
        EditCase{"EmptyDocument", "", setValue("s", "k", "v"), "[s]\r\nk=v\r\n"},
        EditCase{"LfFileKeepsLf", "[a]\nx=1\n", setValue("a", "y", "2"), "[a]\nx=1\ny=2\n"},
        EditCase{"FirstOfDuplicateSections", "[a]\r\nx=1\r\n[A]\r\nx=2\r\n", setValue("a", "x", "9"),
                 "[a]\r\nx=9\r\n[A]\r\nx=2\r\n"},
        EditCase{"Cp932NamesAndValues", "[表]\r\n", setValue("表", "ソ㎡", "表\\値"),
                 "[表]\r\nソ㎡=表\\値\r\n"},
        EditCase{"CharacterOutsideCodePage", "[s]\r\n", setValue("s", "k", "a😀"), "[s]\r\nk=a?\r\n"},
        EditCase{"ValueStoredAsGiven", "[s]\r\n", setValue("s", "k", " \"v\" \t"),
                 "[s]\r\nk= \"v\" \t\r\n"}));

// The list replaces comments along with keys, so "; note" is gone, but the blank lines after the
// section's last line stay as the gap before the next header. Blank items are dropped. An empty
// list leaves, or creates, a bare header. Lines that match those already there change nothing.
// When the old last line had no end, the new last one still gets CR LF.
INSTANTIATE_TEST_SUITE_P(
    SectionWrites, Edit,
    ::testing::Values(
        EditCase{"ReplacedInPlace", "[a]\r\n; note\r\nx=1\r\ny=2\r\n\r\n[b]\r\nz=3\r\n",
                 setLines("A", {"p=1", "q=2"}), "[a]\r\np=1\r\nq=2\r\n\r\n[b]\r\nz=3\r\n"},
        EditCase{"EmptyListLeavesHeader", "[a]\r\nx=1\r\n[b]\r\n", setLines("a", {}), "[a]\r\n[b]\r\n"},
        EditCase{"MissingSectionAppended", "[a]\r\nx=1\r\n", setLines("c", {"k=v", "; c"}),
                 "[a]\r\nx=1\r\n[c]\r\nk=v\r\n; c\r\n"},
        EditCase{"MissingSectionEmptyList", "[a]\r\nx=1\r\n", setLines("c", {}), "[a]\r\nx=1\r\n[c]\r\n"},
        EditCase{"SameLines", "[a]\r\nx=1\r\ny=2\r\n\r\n", setLines("a", {"x=1", "y=2"}),
                 "[a]\r\nx=1\r\ny=2\r\n\r\n"},
        EditCase{"EmptyLinesSkipped", "[a]\r\n", setLines("a", {"x=1", "", " ", "y=2"}),
                 "[a]\r\nx=1\r\ny=2\r\n"},
        EditCase{"HeaderWithoutLineEnd", "[a]", setLines("a", {"x=1"}), "[a]\r\nx=1\r\n"},
        EditCase{"MoreLinesThanBefore", "[a]\r\nx=1\r\n\r\n[b]\r\nz=3\r\n",
                 setLines("a", {"p=1", "q=2", "r=3"}), "[a]\r\np=1\r\nq=2\r\nr=3\r\n\r\n[b]\r\nz=3\r\n"},
        EditCase{"FewerLinesThanBefore", "[a]\r\nx=1\r\ny=2\r\nz=3\r\n\r\n[b]\r\nz=3\r\n",
                 setLines("a", {"p=1"}), "[a]\r\np=1\r\n\r\n[b]\r\nz=3\r\n"},
        EditCase{"FewerLinesLastWithoutEnd", "[a]\r\nx=1\r\ny=2", setLines("a", {"p=1"}), "[a]\r\np=1\r\n"},
        EditCase{"MoreLinesLastWithoutEnd", "[a]\r\nx=1", setLines("a", {"p=1", "q=2"}),
                 "[a]\r\np=1\r\nq=2\r\n"},
        EditCase{"LfFileReplacedLines", "[a]\nx=1\ny=2\n[b]\n", setLines("a", {"p=1", "q=2", "r=3"}),
                 "[a]\np=1\nq=2\nr=3\n[b]\n"}));

// Reads and updates use the first match, but a deletion takes them all. With x=1 and X=3 in [a],
// removing the first alone would make 3 the value that the next read finds. The x in [b] stays, as
// it belongs to another section.
INSTANTIATE_TEST_SUITE_P(
    Deletions, Edit,
    ::testing::Values(EditCase{"EveryLineOfTheKey", "[a]\r\nx=1\r\ny=2\r\nX=3\r\n[b]\r\nx=4\r\n",
                               removeKey("a", "x"), "[a]\r\ny=2\r\n[b]\r\nx=4\r\n"},
                      EditCase{"MissingKey", "[a]\r\nx=1\r\n", removeKey("a", "y"), "[a]\r\nx=1\r\n"},
                      EditCase{"EverySectionOfTheName", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n[A]\r\nz=3\r\n",
                               removeSection("a"), "[b]\r\ny=2\r\n"},
                      EditCase{"MissingSection", "[a]\r\nx=1\r\n", removeSection("b"), "[a]\r\nx=1\r\n"}));

TEST(Edit, Cp932BytesOfWrittenNames) {
    // The same lines written again, in another document, give the same bytes; characters the code page
    // lacks (丂, €) read back as "?".
    for (int round = 0; round < 2; ++round) {
        IniDocument doc;
        doc.setValue(u("表"), u("ソ㎡"), u("表\\"));
        doc.setSectionLines(u("欠"), {u("丂=①"), u("x=\u20ac")});
        EXPECT_EQ(doc.toBytes(), QByteArray("[\x95\x5c]\r\n\x83\x5c\x87\x75=\x95\x5c\\\r\n[\x8c\x87]\r\n"
                                            "?=\x87\x40\r\nx=?\r\n"))
            << round;
        // The document answers with what its bytes hold, not with the text passed in, so a reader
        // sees the same before and after the file is reloaded.
        EXPECT_EQ(doc.sectionLines(u("欠")), (QStringList{u("?=①"), u("x=?")})) << round;
    }
}

// The expected bytes come from the original by a plain byte replacement, so a line that was
// decoded and encoded again with another result would show.
TEST(Edit, UndecodableBytesElsewhereStayUntouched) {
    QByteArray before = fixture("undecodable.ini");
    IniDocument doc = IniDocument::fromBytes(before);
    // ⅰ has more than one code in CP932, so encoding it anew need not give the bytes the file
    // held; the line has to be kept as bytes.
    EXPECT_EQ(doc.stringValue("Odd", "nec", ""), u("ⅰ"));
    EXPECT_TRUE(doc.setValue("Edit", "target", "new"));
    EXPECT_TRUE(doc.setValue("Edit", "added", "1"));
    QByteArray expected = before;
    expected.replace("target=old", "target=new\r\nadded=1");
    EXPECT_EQ(doc.toBytes(), expected);
}

// Written as given, such text would be read back as something else. A line break in a value makes
// "[evil]" a header, "]" ends the section name early, "k=x" splits at the wrong place, and a key
// starting with "[" or ";" becomes a header or a comment. The blank in " [k" does not help, since
// names are trimmed.
TEST(Edit, RefusesWhatWouldReadBackAsAnotherLine) {
    const std::function<void(IniDocument&)> refused[] = {
        [](IniDocument& d) { d.setValue("a\r", "k", "v"); },
        [](IniDocument& d) { d.setValue("a", "k\n", "v"); },
        [](IniDocument& d) { d.setValue("a", "k", "v\r\n[evil]"); },
        [](IniDocument& d) { d.setValue("a]", "k", "v"); },
        [](IniDocument& d) { d.setValue("a", "k=x", "v"); },
        [](IniDocument& d) { d.setValue("a", " [k", "v"); },
        [](IniDocument& d) { d.setValue("a", ";k", "v"); },
        [](IniDocument& d) {
            // The first item is valid, so this also shows that a list is taken whole or not at
            // all.
            d.setSectionLines("a", {"x=1", "y=2\nz=3"});
        },
        [](IniDocument& d) {
            d.setSectionLines("a", {"x=1", "[b]"});
        },
        [](IniDocument& d) { d.setSectionLines("a\n", {}); },
        [](IniDocument& d) { d.removeKey("a", "x\r"); },
        [](IniDocument& d) { d.removeSection("a\n"); },
        [](IniDocument& d) { d.stringValue("a", "x\n", ""); },
    };
    const QByteArray before = "[a]\r\nx=1\r\n";
    int i = 0;
    for (const auto& op : refused) {
        // A new document for each case keeps a change made by one call from reaching the next.
        IniDocument doc = IniDocument::fromBytes(before);
        try {
            op(doc);
            ADD_FAILURE() << "case " << i << " was not refused";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 5) << "case " << i;
        }
        // Compared after the exception, so an edit that was half done when it threw would show
        // here.
        EXPECT_EQ(doc.toBytes(), before) << "case " << i;
        ++i;
    }
}

// Lines once made are kept for later writes: a text is refused, or skipped as blank, each time it
// comes, also when an earlier write made the same text a line of the file ("[b]" as b's header).
TEST(Edit, AKeptLineIsCheckedAsTheFirstTime) {
    const QByteArray before = "[a]\r\nx=1\r\n";
    IniDocument doc = IniDocument::fromBytes(before);
    // Makes "[b]" and "k=v" lines of the document before the lists below offer the same texts as
    // section lines.
    ASSERT_TRUE(doc.setValue("b", "k", "v"));
    const QByteArray written = doc.toBytes();
    // The second round meets texts that the first has already handled, and must refuse or accept
    // them in the same way.
    for (int round = 0; round < 2; ++round) {
        for (const char* text : {"[b]", " [c]", "k=v\r\n[evil]", "x=2\n"}) {
            try {
                doc.setSectionLines("a", {"x=1", text});
                ADD_FAILURE() << "round " << round << ": " << text << " was not refused";
            } catch (const vb::VbError& e) {
                EXPECT_EQ(e.number(), 5) << text;
            }
            EXPECT_EQ(doc.toBytes(), written) << text;
        }
        // The item of blanks drops out, and k=v is accepted in [a] although [b] holds the same
        // text.
        EXPECT_TRUE(doc.setSectionLines("a", {"y=1", " \t ", "k=v"}));
        EXPECT_EQ(doc.sectionLines("a"), QStringList({"y=1", "k=v"}));
        // Puts [a] back to x=1, so the bytes equal "written" again and the second round starts
        // where the first did.
        EXPECT_TRUE(doc.setSectionLines("a", {"x=1"}));
        EXPECT_EQ(doc.toBytes(), written);
    }
}

// A lone CR ends a line as LF and CR LF do. A rewrite ends the lines it adds, and the lone CRs it
// keeps, with CR LF, the line end of every file this system writes.
TEST(LineEnds, ALoneCrEndsALineAndIsWrittenBackAsCrLf) {
    // Mixes the forms on purpose: lone CRs around x=1, CR LF after [b], and two CRs after y=2,
    // which are a line end and then an empty line. The last line has no end and must not gain one.
    IniDocument doc = IniDocument::fromBytes("[a]\rx=1\r[b]\r\ny=2\r\rz=3");
    EXPECT_EQ(doc.stringValue("a", "x", ""), "1");
    EXPECT_EQ(doc.stringValue("b", "y", ""), "2");
    EXPECT_EQ(doc.stringValue("b", "z", ""), "3");
    EXPECT_TRUE(doc.setValue("a", "w", "4"));
    EXPECT_EQ(doc.toBytes(), QByteArray("[a]\r\nx=1\r\nw=4\r\n[b]\r\ny=2\r\n\r\nz=3"));
}

// A byte-order mark says the file is UTF-8: it is no part of the first section's name, and a rewrite
// gives the CP932 every file of this system is written in, without the mark.
TEST(ByteOrderMark, MarksAUtf8FileThatIsWrittenBackAsCp932) {
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + u("[表]\r\nソ=値\r\n").toUtf8();
    IniDocument doc = IniDocument::fromBytes(bytes);
    EXPECT_EQ(doc.stringValue(u("表"), u("ソ"), ""), u("値"));
    EXPECT_TRUE(doc.setValue(u("表"), "k", "v"));
    // The lines that were not edited are converted too: 表 takes three bytes in UTF-8 and two in
    // CP932.
    EXPECT_EQ(doc.toBytes(), cp("[表]\r\nソ=値\r\nk=v\r\n"));
}

// A mark before text saved in CP932 (an editor that added it, a body pasted in): each line that is
// not UTF-8 is read as CP932, so that no key is lost, and a rewrite keeps its bytes.
TEST(ByteOrderMark, LinesAfterItThatAreCp932AreReadAsCp932) {
    const QByteArray bom("\xEF\xBB\xBF");
    // "Mixed" changes encoding from line to line, CP932, UTF-8, then CP932 again. A choice made
    // once for the whole input would garble at least one of its lines.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"AllCp932", bom + cp("[表示]\r\n幅=１０\r\n色=赤\r\n")},
        {"Mixed", bom + cp("[表示]\r\n") + u("幅=１０\r\n").toUtf8() + cp("色=赤\r\n")},
    };
    for (const Case& c : cases) {
        IniDocument doc = IniDocument::fromBytes(c.bytes);
        EXPECT_EQ(doc.sectionNames(), QStringList{u("表示")}) << c.name;
        EXPECT_EQ(doc.stringValue(u("表示"), u("幅"), "none"), u("１０")) << c.name;
        EXPECT_EQ(doc.stringValue(u("表示"), u("色"), "none"), u("赤")) << c.name;
        EXPECT_TRUE(doc.setValue(u("表示"), "k", "v")) << c.name;
        // Both cases expect the same bytes, so the encoding a line came in leaves no trace after a
        // rewrite.
        EXPECT_EQ(doc.toBytes(), cp("[表示]\r\n幅=１０\r\n色=赤\r\nk=v\r\n")) << c.name;
    }
}

struct SectionlessCase {
    const char* name;
    QByteArray bytes;
    // True when there is text other than blanks and comments but no section header.
    bool lacks;
};

void PrintTo(const SectionlessCase& c, std::ostream* os) {
    *os << c.name;
}

class Sectionless : public ::testing::TestWithParam<SectionlessCase> {};

// What a reader can find nothing in although it holds text; blank lines and comments hold no setting.
TEST_P(Sectionless, TextWithoutAnySection) {
    EXPECT_EQ(IniDocument::fromBytes(GetParam().bytes).lacksSections(), GetParam().lacks);
}

// The two binary rows give their lengths, 7 and 12, because a zero byte would end a plain C string
// early. In the UTF-16 row a zero byte follows each character, so "[s]" is not recognised as a
// header. One header is enough for false, even an empty one or one after stray entries. The names
// become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sectionless,
    ::testing::Values(SectionlessCase{"Empty", "", false},
                      SectionlessCase{"BlankLines", "\r\n \r\n\t", false},
                      SectionlessCase{"CommentsOnly", "; note\r\n", false},
                      SectionlessCase{"EntriesOnly", "k=v\r\n", true},
                      SectionlessCase{"Binary", QByteArray("\x00\x01\xff\xfe=\x80\r", 7), true},
                      SectionlessCase{"Utf16", QByteArray("\xff\xfe[\0s\0]\0\r\0\n\0", 12), true},
                      SectionlessCase{"SectionAfterText", "k=v\r\n[s]\r\n", false},
                      SectionlessCase{"EmptySection", "[s]", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing back the lines just read must change nothing, however long they are; the value of 1500
// characters in the next section checks one long line as well.
TEST(NoLimits, LongValueAndLargeSectionReadWholeAndWrittenBackUnchanged) {
    QString value(1500, u'v');
    QByteArray big = "[Big]\r\n";
    for (int i = 0; i < 2500; ++i)
        big += text::encodeCp932(u("Key%1=値%1 ㎡").arg(i, 5, 10, QChar('0'))) + "\r\n";
    // Keeps the test meaningful if the loop is changed: a line takes 21 bytes, so 2500 of them
    // make 52500, above the 40960 asked for.
    ASSERT_GT(big.size(), 40 * 1024);
    QByteArray bytes = big + "[After]\r\nlong=" + value.toLatin1() + "\r\n";

    IniDocument doc = IniDocument::fromBytes(bytes);
    EXPECT_EQ(doc.stringValue("After", "long", ""), value);
    QStringList lines = doc.sectionLines("Big");
    ASSERT_EQ(lines.size(), 2500);
    EXPECT_EQ(lines.last(), u("Key02499=値02499 ㎡"));

    EXPECT_FALSE(doc.setSectionLines("Big", lines));
    EXPECT_EQ(doc.toBytes(), bytes);
    // An empty document has no earlier bytes to keep, so equality here shows that the lines
    // themselves encode to the same section.
    IniDocument copy;
    copy.setSectionLines("Big", lines);
    EXPECT_EQ(copy.toBytes(), big);
}

}  // namespace
