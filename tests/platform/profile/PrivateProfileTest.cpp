/*
 * Checks the profile functions that take a Windows-style path, from finding the file down to the
 * bytes on disk. The test fixture holds a temporary folder and empties the shared cache before
 * each test. bytes() reads the disk directly to see what a profile write really left, and
 * writeOutside() changes a file behind the cache's back. Refused calls are checked for their
 * VbError number, in part for the full description, and for leaving the file as it was.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/profile/FileEdits.h"
#include "platform/profile/ProfileCache.h"
#include "platform/text/Cp932.h"
#include "platform/vb/VbError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <functional>

namespace {

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class PrivateProfile : public ::testing::Test {
protected:
    // The shared cache outlives the test object, so without this an entry from an earlier test
    // could still be there.
    void SetUp() override { profile::ProfileCache::shared().clear(); }

    // Joins without adding a separator, so windows() has to end in one. Names in subfolders are
    // given with a backslash.
    QString path(const QString& name) const { return dir_.windows() + name; }

    // Returns the Windows-style path that the profile functions take, while the copy itself is
    // made at the native path.
    QString copyFixture(const char* name) {
        QFile::copy(QStringLiteral(VMR_TEST_DATA "/profile/") + name, dir_.nativeFile(name));
        // QFile::copy passes on the permissions of the source, so a copy from a read-only source
        // tree could not be written by the tests.
        QFile::setPermissions(dir_.nativeFile(name), QFile::ReadOwner | QFile::WriteOwner);
        return path(name);
    }

    // A file that can't be opened looks the same as an empty one here, so tests that a file is
    // absent ask QFile::exists instead.
    QByteArray bytes(const QString& name) const {
        QFile file(dir_.nativeFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Writes as another program would, and sets the last-write time.
    void writeOutside(const QString& name, const QByteArray& content, const QDateTime& time) {
        QFile file(dir_.nativeFile(name));
        // On failure this leaves the helper only; the test that called it goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    TempDir dir_;
};

// Catches VbError alone. An exception of another type escapes and fails the test, as does a call
// that raises nothing.
void expectError(long number, const std::function<void()>& op) {
    try {
        op();
        ADD_FAILURE() << "no error raised, expected " << number;
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), number);
    }
}

TEST_F(PrivateProfile, ReadsValuesIntegersAndSections) {
    QString file = copyFixture("basic.ini");
    EXPECT_EQ(profile::getString(file, "WINDOW", "title", "d"), "  quoted  ");
    EXPECT_EQ(profile::getString(file, u("表ゾ"), u("ソ㎡")), u("表示\\値"));
    EXPECT_EQ(profile::getInt(file, "Window", "Neg", 5), -1);
    EXPECT_EQ(profile::getInt(file, "Window", "Empty", 5), 5);
    EXPECT_EQ(profile::getSection(file, "Bracket"), QStringList{"k=v"});
}

TEST_F(PrivateProfile, MissingFileOrFolderReadsAsDefault) {
    // The three paths are a missing file, a file in a missing folder, and a path that names the
    // folder itself. None of them is an error for a read.
    for (const QString& file : {path("none.ini"), path("nofolder\\none.ini"), dir_.windows()}) {
        EXPECT_EQ(profile::getString(file, "s", "k", "d"), "d");
        EXPECT_EQ(profile::getInt(file, "s", "k", 7), 7);
        EXPECT_TRUE(profile::getSection(file, "s").isEmpty());
    }
}

TEST_F(PrivateProfile, WritesCreateAMissingFile) {
    profile::writeString(path("a.ini"), "Edition", "Version_C7Vmr", "OK");
    // An empty list still creates the file, with the bare header in it.
    profile::writeSection(path("b.ini"), "Empty", {});
    EXPECT_EQ(bytes("a.ini"), "[Edition]\r\nVersion_C7Vmr=OK\r\n");
    EXPECT_EQ(bytes("b.ini"), "[Empty]\r\n");
    // Path, section and key are all in another case than written, and the file must be found
    // whatever the file system makes of case.
    EXPECT_EQ(profile::getString(path("A.INI"), "edition", "version_c7vmr"), "OK");
}

// A missing folder gives 76 and refused text gives 5, so a caller can tell the two apart. A write
// may create a file, but not the folder for it.
TEST_F(PrivateProfile, FailedWritesRaiseAndLeaveNothing) {
    QString file = path("missing\\a.ini");
    expectError(76, [&] { profile::writeString(file, "s", "k", "v"); });
    expectError(76, [&] { profile::writeSection(file, "s", {"k=v"}); });
    EXPECT_FALSE(QDir(dir_.native()).exists("missing"));

    QString existing = copyFixture("basic.ini");
    QByteArray before = bytes("basic.ini");
    expectError(5, [&] { profile::writeString(existing, "Window", "Width", "1\r\n[x]"); });
    expectError(5, [&] { profile::writeSection(existing, "Window", {"a=1\nb=2"}); });
    EXPECT_EQ(bytes("basic.ini"), before);
}

// Deleting from a file that does not exist must not create it as a side effect.
TEST_F(PrivateProfile, DeletionsOfWhatIsMissingWriteNothing) {
    profile::deleteKey(path("none.ini"), "s", "k");
    profile::deleteSection(path("none.ini"), "s");
    EXPECT_FALSE(QFile::exists(dir_.nativeFile("none.ini")));

    QString file = copyFixture("basic.ini");
    profile::deleteKey(file, "window", "WIDTH");
    profile::deleteSection(file, "Bracket");
    // The section holds both Width=1024 and WIDTH=999. Had only the first been deleted, this read
    // would give 999 instead of "gone".
    EXPECT_EQ(profile::getString(file, "Window", "Width", "gone"), "gone");
    EXPECT_EQ(profile::getString(file, "Window", "Single"), "x");
    EXPECT_TRUE(profile::getSection(file, "Bracket").isEmpty());
}

TEST_F(PrivateProfile, Cp932NamesAndValuesRoundTripByteForByte) {
    QString file = path("jp.ini");
    profile::writeString(file, u("表"), u("ソ㎡"), u("表\\値"));
    // The second bytes of 表 and ソ are 5C, the same as a backslash, and must reach the disk
    // unchanged beside the real backslash in the value.
    EXPECT_EQ(bytes("jp.ini"), QByteArray("[\x95\x5c]\r\n\x83\x5c\x87\x75=\x95\x5c\\\x92\x6c\r\n"));
    EXPECT_EQ(profile::getString(file, u("表"), u("ソ㎡")), u("表\\値"));
    EXPECT_EQ(profile::getSection(file, u("表")), QStringList{u("ソ㎡=表\\値")});
}

TEST_F(PrivateProfile, WriteKeepsUndecodableBytesOfOtherLines) {
    QString file = copyFixture("undecodable.ini");
    QByteArray expected = bytes("undecodable.ini");
    expected.replace("target=old", "target=new\r\nk=v");
    profile::writeString(file, "Edit", "target", "new");
    // Needs the write before it: the section read here already holds target=new, and k=v is
    // appended to that list. Both steps together give the expected bytes.
    profile::writeSection(file, "Edit", profile::getSection(file, "Edit") << "k=v");
    EXPECT_EQ(bytes("undecodable.ini"), expected);
}

TEST_F(PrivateProfile, LargeSectionReadWholeAndWrittenBackUnchanged) {
    QByteArray content = "[Head]\r\na=1\r\n[Big]\r\n";
    for (int i = 0; i < 3000; ++i) content += text::encodeCp932(u("列%1=表ソ%1").arg(i)) + "\r\n";
    content += "[Tail]\r\nz=1\r\n";
    // Checks that the section is large enough to matter; the 3000 lines come to about 48 KB.
    ASSERT_GT(content.size(), 40 * 1024);
    writeOutside("big.ini", content, QDateTime::currentDateTime());

    QStringList lines = profile::getSection(path("big.ini"), "big");
    ASSERT_EQ(lines.size(), 3000);
    EXPECT_EQ(lines.last(), u("列2999=表ソ2999"));
    // big2.ini is new, so its lines are written from text alone. big.ini gets its own lines back
    // and must stay the same byte for byte, with [Head] and [Tail] around them.
    profile::writeSection(path("big2.ini"), "Big", lines);
    profile::writeSection(path("big.ini"), "Big", lines);
    EXPECT_EQ(bytes("big.ini"), content);
    EXPECT_EQ(profile::getSection(path("big2.ini"), "Big"), lines);
}

TEST_F(PrivateProfile, OutsideChangesAreSeenThroughTheCache) {
    QDateTime stamp = QDateTime::currentDateTime().addDays(-3);
    writeOutside("c.ini", "[s]\r\nk=1\r\n", stamp);
    EXPECT_EQ(profile::getString(path("c.ini"), "s", "k"), "1");
    // Reads again with nothing changed in between, so that a stored copy may answer, before the
    // file is changed from outside.
    EXPECT_EQ(profile::getString(path("c.ini"), "s", "k"), "1");

    writeOutside("c.ini", "[s]\r\nk=2\r\n", stamp.addSecs(1));  // same size, other time
    EXPECT_EQ(profile::getString(path("c.ini"), "s", "k"), "2");
    writeOutside("c.ini", "[s]\r\nk=3\r\n", stamp.addSecs(1));  // same size and time, as a copy leaves it
    // Size and time are both as before, yet the new value must be seen, so those two alone can't
    // decide whether a stored copy is still good.
    EXPECT_EQ(profile::getInt(path("c.ini"), "s", "k", 0), 3);

    profile::writeString(path("C.INI"), "S", "k", "4");  // another spelling of the same file
    EXPECT_EQ(profile::getString(path("c.ini"), "s", "k"), "4");
    QFile::remove(dir_.nativeFile("c.ini"));
    // A stored copy must not answer for a file that has been removed.
    EXPECT_EQ(profile::getString(path("c.ini"), "s", "k", "gone"), "gone");
}

TEST_F(PrivateProfile, LfOnlyFileKeepsItsLineEnds) {
    QString file = copyFixture("lf-only.ini");
    EXPECT_EQ(profile::getString(file, "Window", "Lead"), "two  words");
    QByteArray expected = bytes("lf-only.ini");
    // The new key goes behind "bare line", although that line has no "=", and ends in LF like the
    // rest.
    expected.replace("bare line\n", "bare line\nNew=1\n");
    profile::writeString(file, "Window", "New", "1");
    EXPECT_EQ(bytes("lf-only.ini"), expected);
}

struct RefusalCase {
    const char* name;
    // Gets the path when the test runs, since the temporary folder does not exist yet when the
    // table is built.
    std::function<void(const QString& file)> call;
    const char* what;  // the section and key the description names
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from PrivateProfile.
class Refusal : public PrivateProfile, public ::testing::WithParamInterface<RefusalCase> {};

// A refused read or write names the file, natively, and the section and key, so that the log and the
// result text tell which settings file to look at; the file stays as it was.
TEST_P(Refusal, NamesTheFileSectionAndKey) {
    const QString file = path("conf.ini");
    profile::writeString(file, "Mailer", "Smtp", "old");
    const QByteArray before = bytes("conf.ini");
    try {
        GetParam().call(file);
        ADD_FAILURE() << "not refused";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.description(), vb::standardDescription(5) + "（" + dir_.nativeFile("conf.ini") + " の " +
                                       u(GetParam().what) + "）");
    }
    EXPECT_EQ(bytes("conf.ini"), before);
}

// In ReadName the line break is shown as the two characters \n, which keeps the description on one
// line. Names are put between the brackets as given, so "a]" appears as [a]]. Section calls have
// no key to name. Writes inside gather() and apply() must be refused with the same details as
// direct ones.
INSTANTIATE_TEST_SUITE_P(
    Calls, Refusal,
    ::testing::Values(
        RefusalCase{"Value", [](const QString& f) { profile::writeString(f, "Mailer", "Smtp", "a\r\nb"); },
                    "[Mailer] Smtp"},
        RefusalCase{"SectionLine",
                    [](const QString& f) {
                        profile::writeSection(f, "List", {"x=1", "[y]"});
                    },
                    "[List]"},
        RefusalCase{"ReadName", [](const QString& f) { profile::getString(f, "a\nb", "k"); }, "[a\\nb] k"},
        RefusalCase{"Gathered",
                    [](const QString& f) {
                        profile::FileEdits::gather(f, [&] { profile::writeString(f, "Mailer", "K=1", "v"); });
                    },
                    "[Mailer] K=1"},
        RefusalCase{"Batch",
                    [](const QString& f) {
                        profile::FileEdits::apply(f, [](profile::FileEdits& e) { e.writeSection("a]", {}); });
                    },
                    "[a]]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A key holding a line break, read from a section taken whole, is refused as a single read of it is:
// the same number and the same description, naming the file, the section and the key.
TEST_F(PrivateProfile, SectionValuesRefuseAKeyAsASingleReadDoes) {
    const QString file = copyFixture("basic.ini");
    const profile::SectionValues values = profile::getSectionValues(file, "Window");
    const QString key = QStringLiteral("Ne\ng");
    // Joins number and description into one string, so one comparison covers both; a read that
    // raises nothing gives "no error".
    const auto description = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const vb::VbError& e) {
            return QString::number(e.number()) + u' ' + e.description();
        }
        return QStringLiteral("no error");
    };
    const QString single = description([&] { profile::getInt(file, "Window", key, 5); });
    // Without this check, two reads that both went through would compare equal and the test would
    // pass.
    ASSERT_NE(single, QStringLiteral("no error"));
    EXPECT_TRUE(single.contains(QStringLiteral("[Window] Ne\\ng"))) << single.toStdString();
    // Only the key is passed here, so the values object must itself know the file and section that
    // the description names.
    EXPECT_EQ(description([&] { values.intValue(key, 5); }), single);
    EXPECT_EQ(description([&] { values.stringValue(key, QString()); }), single);
}

}  // namespace
