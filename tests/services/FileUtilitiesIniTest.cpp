/*
 * Checks how sections of INI files are merged, copied under another name, numbered and edited,
 * with a cGroupItems list as the place where the sections are gathered. A section becomes a group
 * and its lines become entries, loaded from the source first and then joined by what the target
 * adds. Tests write files with the fixture, run one helper and compare either the lines read back
 * through cPrivateProfile or the whole text of the file.
 */
#include "services/cFileUtilities.h"
#include "tests/services/IniTest.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"

#include <optional>
#include <utility>

class FileUtilitiesIniTest : public IniTest {
protected:
    // Reads the section as the profile layer sees it, not as raw text. A non-empty answer ends
    // with one entry that is no line of the section, so it is dropped to leave just the
    // "key=value" lines.
    QStringList section(const QString& file, const QString& name) {
        cPrivateProfile ini;
        ini.setFileName(win(file));
        ini.setSectionName(name);
        QStringList lines = ini.GetSectionValues();
        if (!lines.isEmpty()) lines.removeLast();
        return lines;
    }
    cFileUtilities util_;
};

TEST_F(FileUtilitiesIniTest, CopyProfileSectionMerges) {
    struct Case {
        const char* what;
        QString source, target;
        QStringList merged;
    };
    // In the first case the source's second "a" replaces the value of the first but keeps its
    // place, giving a=3, b=2. The target's c=9 is new and follows, while its a=7 loses to the
    // source. In the case about letter case, the target's key and KEY both fold into the source's
    // Key.
    const Case cases[] = {
        {"source wins, target keys follow",
         "[S]\r\na=1\r\nb=2\r\na=3\r\n",
         "[S]\r\nc=9\r\na=7\r\n",
         {"a=3", "b=2", "c=9"}},
        {"no source section", "[X]\r\nq=1\r\n", "[S]\r\nc=9\r\n; comment\r\n", {"c=9"}},
        {"empty source value wins", "[S]\r\nk=\r\n", "[S]\r\nk=old\r\n", {"k="}},
        {"value holding =", "[S]\r\nx=1=2\r\n", "", {"x=1=2"}},
        {"keys ignore case, source form", "[S]\r\nKey=1\r\n", "[S]\r\nkey=2\r\nKEY=3\r\n", {"Key=1"}},
        {"neither has lines", "", "[S]\r\n", {}},
    };
    for (const Case& c : cases) {
        write("src.ini", c.source);
        write("tgt.ini", c.target);
        // A new list for each case: a section the list already holds would make the copy fail.
        cGroupItems list;
        util_.CopyProfileSection(win("src.ini"), win("tgt.ini"), &list, "S");
        EXPECT_EQ(section("tgt.ini", "S"), c.merged) << c.what;
        // The header must be there even when the merge gives no lines.
        EXPECT_TRUE(read("tgt.ini").contains("[S]")) << c.what;
    }
}

// Merged as several edits of one target, the sections leave the bytes that one write per section leaves;
// a merge that fails keeps the sections merged before it, as separate writes would.
TEST_F(FileUtilitiesIniTest, SectionsMergedAsOneReplacementLeaveTheSameBytes) {
    struct Case {
        const char* what;
        QString source, target;
        // Puts section T in the list beforehand, so that copying S succeeds and copying T raises a
        // duplicate.
        bool failOnSecond;
    };
    const Case cases[] = {
        {"both sections change", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", "[T]\r\nc=3\r\n[U]\r\nd=4\r\n", false},
        {"target lacks both", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", "; only a comment\r\n", false},
        {"nothing changes", "[S]\r\na=1\r\n", "[S]\r\na=1\r\n", false},
        {"no target file", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", QString(), false},
        {"second merge fails", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", "[S]\r\nz=0\r\n", true},
    };
    for (const Case& c : cases) {
        write("src.ini", c.source);
        for (const char* name : {"one.ini", "many.ini"}) {
            QFile::remove(dir_.nativeFile(name));
            // A null text means the target does not exist, which differs from an empty file. The
            // removal above clears what the case before left.
            if (!c.target.isNull()) write(name, c.target);
        }
        // The two ways each need a list of their own, seeded alike, because copying a section adds
        // it to the list.
        const auto seeded = [&] {
            auto list = std::make_unique<cGroupItems>();
            if (c.failOnSecond) util_.LoadSectionLines("T", list.get(), {"x=1"});
            return list;
        };
        auto separate = seeded();
        // The loop is inside the try, so a failure at T ends it with S already written to
        // many.ini. That file is what the single replacement has to equal.
        try {
            for (const char* section : {"S", "T"})
                util_.CopyProfileSection(win("src.ini"), win("many.ini"), separate.get(), section);
        } catch (const vb::VbError&) {
        }
        auto together = seeded();
        bool raised = false;
        try {
            // Both merges go into one set of edits. The error from the second passes out through
            // apply, and the sections merged before it must still reach the file.
            profile::FileEdits::apply(win("one.ini"), [&](profile::FileEdits& edits) {
                for (const char* section : {"S", "T"})
                    util_.CopyProfileSection(win("src.ini"), edits, together.get(), section);
            });
        } catch (const vb::VbError&) {
            raised = true;
        }
        EXPECT_EQ(raised, c.failOnSecond) << c.what;
        EXPECT_EQ(read("one.ini"), read("many.ini")) << c.what;
    }
}

// The source's lines come first and the target's own follow, under the new name; the target's
// other section is untouched.
TEST_F(FileUtilitiesIniTest, CopyProfileSectionAsRenamesAndKeepsTheGroup) {
    write("src.ini", "[Old]\r\na=1\r\n");
    write("tgt.ini", "[New]\r\nb=2\r\n[Other]\r\nz=0\r\n");
    cGroupItems list;
    util_.CopyProfileSectionAs(win("src.ini"), win("tgt.ini"), &list, "Old", "New");
    EXPECT_EQ(section("tgt.ini", "New"), (QStringList{"a=1", "b=2"}));
    EXPECT_EQ(section("tgt.ini", "Other"), (QStringList{"z=0"}));
    // The list holds the group under the target's name, found whatever the letter case and the
    // blanks around it.
    ASSERT_TRUE(util_.SectionExists(list, " new "));
    EXPECT_EQ(list.Item("New")->cSubItems().Count(), 2);
}

TEST_F(FileUtilitiesIniTest, LoadSectionLinesTwiceFailsWithTheDuplicateKey) {
    cGroupItems list;
    util_.LoadSectionLines("S", &list, {"a=1"});
    // Loading no lines into a section already there is allowed; only the repeated load with a line
    // below fails.
    EXPECT_NO_THROW(util_.LoadSectionLines("S", &list, {}));
    try {
        // Section names ignore letter case, so "s" is the same key as "S" and raises 457.
        util_.LoadSectionLines("s", &list, {"b=2"});
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 457);
    }
    // Loading and reading need a list and raise an error on null, while merging into null does
    // nothing.
    EXPECT_THROW(util_.LoadSectionLines("S", nullptr, {"a=1"}), vb::VbError);
    EXPECT_THROW(util_.GetSectionLines("S", nullptr), vb::VbError);
    EXPECT_NO_THROW(util_.MergeSectionLines("S", nullptr, {"a=1"}));
}

// A line's key is the text before the first "=" after at least one character; its value is the
// rest up to a line feed. Lines with no such "=" are left out.
TEST_F(FileUtilitiesIniTest, SectionLinesSplitAtTheFirstEqualsAfterTheKey) {
    struct Case {
        QString line;
        std::optional<std::pair<QString, QString>> entry;
    };
    // The search for "=" starts at the second character: "=a=b" has the key "=a", "==" has the key
    // "=" with an empty value, and a lone "=" gives no entry. A line feed cuts on both sides:
    // "a\nb=c" keeps the key "b", and "a=b\nc" keeps the value "b". Blanks stay part of key and
    // value.
    const Case cases[] = {
        {"a=b", {{"a", "b"}}},    {"=a=b", {{"=a", "b"}}},       {"==", {{"=", ""}}},
        {"k==v", {{"k", "=v"}}},  {" k = v ", {{" k ", " v "}}}, {"キー=値", {{"キー", "値"}}},
        {"a\nb=c", {{"b", "c"}}}, {"a=b\nc", {{"a", "b"}}},      {"=", std::nullopt},
        {"", std::nullopt},       {"noequals", std::nullopt},
    };
    for (const Case& c : cases) {
        cGroupItems list;
        util_.MergeSectionLines("S", &list, {c.line});
        // The merge makes the section even when the line gives no entry, so this lookup holds for
        // those cases too.
        cSubItems& entries = list.Item("S")->cSubItems();
        if (!c.entry) {
            EXPECT_EQ(entries.Count(), 0) << c.line.toStdString();
            continue;
        }
        ASSERT_EQ(entries.Count(), 1) << c.line.toStdString();
        EXPECT_EQ(entries.Item(1)->Key(), c.entry->first) << c.line.toStdString();
        EXPECT_EQ(vb::Text(entries.Item(1)->Value()), c.entry->second) << c.line.toStdString();
    }
}

TEST_F(FileUtilitiesIniTest, NumberedMergeFrom300) {
    struct Case {
        qint16 mode;
        QStringList lines;
    };
    // Mode 1 gives new keys numbers counted from 300, so k2 becomes 300 and k3 becomes 301; mode 0
    // keeps their own values 6 and 7. In both modes k1 keeps its loaded value, and the second k2
    // changes nothing because the first one has already added the key.
    const Case cases[] = {{1, {"k1=5", "k2=300", "k3=301"}}, {0, {"k1=5", "k2=6", "k3=7"}}};
    for (const Case& c : cases) {
        cGroupItems list;
        util_.LoadSectionLines("Bukken-Order", &list, {"k1=5"});
        util_.MergeSectionLinesNumbered("Bukken-Order", &list, {"k1=5", "k2=6", "k3=7", "k2=8"}, c.mode);
        EXPECT_EQ(util_.GetSectionLines("Bukken-Order", &list), c.lines) << c.mode;
    }
    cGroupItems list;
    // A section not yet in the list is made by the merge, and its first new key takes 300.
    util_.MergeSectionLinesNumbered("S", &list, {"a=1", "b=2"}, 1);
    EXPECT_EQ(list.Item("S")->cSubItems().Item("a")->Value(), QVariant(300));
}

TEST_F(FileUtilitiesIniTest, VersionStamp) {
    // The mark becomes part of the key, so it has to be set before any check or write.
    util_.setVersionMark("C7Vmr");
    struct Case {
        QString content;
        bool stamped;
    };
    // The mark counts only in section Edition, under the key with this mark, with the value OK in
    // capitals.
    const Case cases[] = {
        {"[Edition]\r\nVersion_C7Vmr=OK\r\n", true},
        {"[Edition]\r\nVersion_C7Vmr=ok\r\n", false},
        {"[Edition]\r\nVersion_Other=OK\r\n", false},
        {"[Other]\r\nVersion_C7Vmr=OK\r\n", false},
    };
    for (const Case& c : cases) {
        write("sys.ini", c.content);
        EXPECT_EQ(util_.HasVersionMark(win("sys.ini")), c.stamped) << c.content.toStdString();
    }
    // A missing file carries no mark and is no error; writing the mark then creates it.
    EXPECT_FALSE(util_.HasVersionMark(win("new.ini")));
    util_.WriteVersionMark(win("new.ini"));
    EXPECT_TRUE(util_.HasVersionMark(win("new.ini")));
    EXPECT_EQ(read("new.ini"), "[Edition]\r\nVersion_C7Vmr=OK\r\n");
}

TEST_F(FileUtilitiesIniTest, ProfileValueHelpers) {
    write("a.ini", "[S]\r\nfull=1\r\nempty=\r\n");
    EXPECT_FALSE(util_.IsProfileValueEmpty(win("a.ini"), QString("S"), "full"));
    // An empty value, a missing key and a missing file all count as empty.
    EXPECT_TRUE(util_.IsProfileValueEmpty(win("a.ini"), QString("S"), "empty"));
    EXPECT_TRUE(util_.IsProfileValueEmpty(win("a.ini"), QString("S"), "missing"));
    EXPECT_TRUE(util_.IsProfileValueEmpty(win("none.ini"), QString("S"), "full"));
    // The same file was read just before, so the next answer must show the write and not an
    // earlier reading.
    util_.WriteProfileString(win("a.ini"), "S", "empty", "x");
    EXPECT_FALSE(util_.IsProfileValueEmpty(win("a.ini"), QString("S"), "empty"));
}

TEST_F(FileUtilitiesIniTest, KeyAndSectionHelpers) {
    cGroupItems list;
    auto group = util_.GetOrAddSection(list, "Sec");
    // Blanks around the name and its letter case are ignored, so the same group comes back instead
    // of a second one.
    EXPECT_EQ(util_.GetOrAddSection(list, " SEC "), group);
    // SetExistingKeyValue leaves a missing key missing, while SetKeyValue adds it. Once it is
    // there, "A" reaches "a".
    util_.SetExistingKeyValue(*group, "a", 1);
    EXPECT_FALSE(util_.KeyExists(*group, "a"));
    util_.SetKeyValue(*group, "a", 1);
    util_.SetExistingKeyValue(*group, "A", 2);
    EXPECT_EQ(util_.GetOrAddKey(*group, "a")->Value(), QVariant(2));

    util_.SetKeyValue(*group, "b", "x");
    // Renaming keeps the value and hands back the entry under its new key; a key that is not there
    // gives null.
    auto renamed = util_.RenameKey(*group, "b", "c");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->Value(), QVariant("x"));
    EXPECT_FALSE(util_.KeyExists(*group, "b"));
    EXPECT_EQ(util_.RenameKey(*group, "nope", "d"), nullptr);

    // The group moves with its entries in order. A missing section or a null list gives null.
    auto moved = util_.RenameSection(&list, "sec", "Sec2");
    ASSERT_TRUE(moved);
    EXPECT_FALSE(util_.SectionExists(list, "Sec"));
    EXPECT_EQ(util_.GetSectionLines("Sec2", &list), (QStringList{"a=2", "c=x"}));
    EXPECT_EQ(util_.RenameSection(&list, "none", "x"), nullptr);
    EXPECT_EQ(util_.RenameSection(nullptr, "Sec2", "x"), nullptr);
    // The two names differ in letter case alone and so are one key. Taking the old name out after
    // putting the new one in would lose the section.
    EXPECT_EQ(util_.RenameSection(&list, "Sec2", "sec2"), moved) << "the same section stays whole";
    EXPECT_EQ(moved->cSubItems().Count(), 2);

    util_.WriteKeyToProfile(*moved, "a", win("k.ini"), "Out");
    // Writing a key leaves it in the group and moving takes it out. The file gets the key as the
    // caller spells it, here C, although the group holds c.
    util_.MoveKeyToProfile(*moved, "C", win("k.ini"), "Out");
    EXPECT_EQ(section("k.ini", "Out"), (QStringList{"a=2", "C=x"}));
    EXPECT_FALSE(util_.KeyExists(*moved, "c"));
}
