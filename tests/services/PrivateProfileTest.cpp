/*
 * Checks reading, writing and deleting INI entries through an object that holds the file, section
 * and key names between calls. Each fixture test starts with a.ini written afresh and the object
 * pointed at section S, and then changes only the names it needs. Failures surface as VbError
 * exceptions.
 */
#include "services/cPrivateProfile.h"
#include "tests/services/IniTest.h"

#include "platform/vb/VbError.h"

class PrivateProfileTest : public IniTest {
protected:
    void SetUp() override {
        // The 1500-character value is there to show that long entries are read whole.
        write("a.ini",
              "[S]\r\nname=値\r\nnum=42\r\nlong=" + QString(1500, u'x') + "\r\n[T]\r\nk1=1\r\nk2=2\r\n");
        ini_.setFileName(win("a.ini"));
        ini_.setSectionName("S");
    }
    cPrivateProfile ini_;
};

TEST_F(PrivateProfileTest, MissingNamesRaise17BeforeAnyFileAccess) {
    struct Case {
        const char* what;
        QString file, section, key;
        std::function<void(cPrivateProfile&)> call;
    };
    const QString f = win("never.ini");
    // Each row leaves out one name its call needs; names the call does not use are left out or
    // filled in freely.
    const Case cases[] = {
        {"GetString without key", f, "S", "", [](cPrivateProfile& p) { p.GetString(); }},
        {"SetString without key", f, "S", "", [](cPrivateProfile& p) { p.SetString("v"); }},
        {"GetInteger without file", "", "S", "k", [](cPrivateProfile& p) { p.GetInteger(); }},
        {"DeleteKeyName without section", f, "", "k", [](cPrivateProfile& p) { p.DeleteKeyName(); }},
        {"GetSectionValues without section", f, "", "k", [](cPrivateProfile& p) { p.GetSectionValues(); }},
        {"SetSectionValues without file", "", "S", "k",
         [](cPrivateProfile& p) { p.SetSectionValues({"a=1"}); }},
        {"DeleteSectionName without file", "", "S", "", [](cPrivateProfile& p) { p.DeleteSectionName(); }},
    };
    for (const Case& c : cases) {
        cPrivateProfile p;
        p.setFileName(c.file);
        p.setSectionName(c.section);
        p.setKeyName(c.key);
        try {
            c.call(p);
            // Reached only when the call did not raise.
            ADD_FAILURE() << c.what;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 17) << c.what;
        }
    }
    // The write attempts among the rows would have created the file had the names been checked too
    // late.
    EXPECT_FALSE(exists("never.ini"));
}

TEST_F(PrivateProfileTest, SectionOperationsNeedNoKey) {
    // Three entries plus the empty string that closes the list.
    EXPECT_EQ(ini_.GetSectionValues().size(), 4);
    ini_.setSectionName("T");
    EXPECT_EQ(ini_.GetSectionValues(), (QStringList{"k1=1", "k2=2", ""}));
    ini_.DeleteSectionName();
    EXPECT_TRUE(ini_.GetSectionValues().isEmpty());
}

TEST_F(PrivateProfileTest, SectionOperationsAtAFileAndSectionStayPointedThere) {
    const QStringList lines = ini_.GetSectionValuesAt(win("a.ini"), "T");
    EXPECT_EQ(lines, (QStringList{"k1=1", "k2=2", ""}));
    // The names given here replace the stored ones, so the plain calls that follow work on b.ini
    // and U.
    EXPECT_EQ(ini_.SetSectionValuesAt(win("b.ini"), "U", lines), 1);
    EXPECT_EQ(ini_.fileName(), win("b.ini"));
    EXPECT_EQ(ini_.SectionName(), "U");
    EXPECT_EQ(ini_.GetSectionValues(), lines);
    EXPECT_TRUE(ini_.GetSectionValuesAt(win("a.ini"), "none").isEmpty());
    // A section name passed as an argument is checked like a stored one.
    EXPECT_THROW(ini_.GetSectionValuesAt(win("a.ini"), ""), vb::VbError);
}

TEST_F(PrivateProfileTest, ReadsWithDefaults) {
    struct Case {
        QString file, key;
        QVariant def;
        QString text;
        qint32 number;
    };
    // The default serves only when the entry or file is missing. As a number, text yields its
    // leading digits, so "12ab" gives 12 and 値 gives 0. Halves round to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {"a.ini", "name", QVariant(), "値", 0},
        {"a.ini", "num", QVariant(), "42", 42},
        {"none.ini", "name", QVariant(), "", 0},
        {"a.ini", "missing", 0, "0", 0},
        {"a.ini", "missing", QString("12ab"), "12ab", 12},
        {"a.ini", "missing", 2.5, "2.5", 2},
        {"a.ini", "missing", 3.5, "3.5", 4},
    };
    for (const Case& c : cases) {
        ini_.setFileName(win(c.file));
        ini_.setKeyName(c.key);
        ini_.setDefault(c.def);
        EXPECT_EQ(ini_.GetString(), c.text) << c.key.toStdString();
        EXPECT_EQ(ini_.GetStrValue(), c.text);
        EXPECT_EQ(ini_.GetInteger(), c.number) << c.key.toStdString();
        EXPECT_EQ(ini_.GetIntValue(), c.number);
    }
}

TEST_F(PrivateProfileTest, LongValuesAreNotCut) {
    ini_.setKeyName("long");
    EXPECT_EQ(ini_.GetString(), QString(1500, u'x'));
}

TEST_F(PrivateProfileTest, WritesAndDeletes) {
    ini_.setKeyName("name");
    EXPECT_NE(ini_.SetString("新しい"), 0);
    EXPECT_EQ(ini_.GetString(), "新しい");
    EXPECT_NE(ini_.SetStrValue("x"), 0);
    ini_.DeleteKeyName();
    // No default is set, so a deleted key reads as empty text.
    EXPECT_EQ(ini_.GetString(), "");

    ini_.setSectionName("U");
    // The empty entry in the middle is skipped when written, and the closing one on reading is not
    // part of the file's data.
    EXPECT_NE(ini_.SetSectionValues({"a=1", "", "b=2"}), 0);
    EXPECT_EQ(ini_.GetSectionValues(), (QStringList{"a=1", "b=2", ""}));
    // An empty list removes the entries but keeps the [U] header, which is why the file's text is
    // checked as well.
    EXPECT_NE(ini_.SetSectionValues({}), 0);
    EXPECT_TRUE(ini_.GetSectionValues().isEmpty());
    EXPECT_TRUE(read("a.ini").contains("[U]"));
}

TEST_F(PrivateProfileTest, AFailedWriteRaises) {
    // The folder does not exist, so the write cannot create the file.
    ini_.setFileName(win("missing\\b.ini"));
    ini_.setKeyName("k");
    EXPECT_THROW(ini_.SetString("v"), vb::VbError);
    EXPECT_EQ(ini_.FillType(), 0);
}
