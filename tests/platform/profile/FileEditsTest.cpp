// Several edits of one file as one replacement: the same bytes as separate writes, one rename, and
// on a refused edit the earlier ones still written. Gathered writes: reads see them before the file does.
#include "platform/profile/FileEdits.h"

#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/profile/ProfileCache.h"
#include "platform/vb/VbError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QFile>
#include <functional>

namespace {

// Fixture for the tests below: a temporary folder, plus a count of the file replacements made
// through the fs layer. Inside these tests the bare name FileEdits means this fixture, so the
// class under test has to be spelled profile::FileEdits.
class FileEdits : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache is shared by the whole process, so whatever an earlier test left in it is
        // dropped first.
        profile::ProfileCache::shared().clear();
        fs::setReplaceHook([this](const QString&, const QString&) { ++replacements_; });
    }
    // The hook set in SetUp captures this fixture; left in place, it would count into a destroyed
    // object at the next replacement.
    void TearDown() override { fs::setReplaceHook({}); }

    // The profile functions get the Windows form of a path, while bytes() and make() open the same
    // file by its native path.
    QString path(const QString& name) const { return dir_.windows() + name; }
    // Reads the disk directly, past the profile cache, so a test can tell what the file holds from
    // what is only gathered in memory. The marker keeps a file that does not exist apart from an
    // empty one.
    QByteArray bytes(const QString& name) const {
        QFile file(dir_.nativeFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Writes with QFile, not through the fs layer, so preparing a file adds nothing to
    // replacements_.
    void make(const QString& name, const QByteArray& content) {
        QFile file(dir_.nativeFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    int replacements_ = 0;
    TempDir dir_;
};

// Has a comment line, spaces around one "=", a blank line and two section names with a common
// start, so the byte comparisons also cover what an edit must leave alone.
const QByteArray kStart = "; layout\r\n[B]\r\nFrozenCol = 1\r\n\r\n[B-Order]\r\nx=1\r\n";

// The expected bytes come from making the same edits one at a time on a twin file, so the test
// does not spell out the layout itself.
TEST_F(FileEdits, LeavesTheBytesOfSeparateWritesInOneReplacement) {
    make("one.ini", kStart);
    make("separate.ini", kStart);
    profile::writeString(path("separate.ini"), "b", "FrozenCol", "2");
    profile::writeString(path("separate.ini"), "B", "RowHeight", "300");
    profile::writeSection(path("separate.ini"), "B-Order", {"y=1", "x=2"});
    profile::writeSection(path("separate.ini"), "B-Width", {"x=90"});
    // The separate writes above went through the hook too; from here only the batch is counted.
    replacements_ = 0;

    profile::FileEdits::apply(path("one.ini"), [](profile::FileEdits& file) {
        file.writeString("b", "FrozenCol", "2");
        file.writeString("B", "RowHeight", "300");
        file.writeSection("B-Order", {"y=1", "x=2"});
        file.writeSection("B-Width", {"x=90"});
    });
    EXPECT_EQ(bytes("one.ini"), bytes("separate.ini"));
    EXPECT_EQ(replacements_, 1);
    EXPECT_EQ(profile::getInt(path("one.ini"), "B", "RowHeight", 0), 300);

    // Nothing changed, nothing written; a missing file is made.
    profile::FileEdits::apply(path("one.ini"), [](profile::FileEdits& file) {
        // The value went in under "b" and is repeated under "B". Had the case made a second
        // section, [B] would still hold 1, and this edit would cause another replacement.
        file.writeString("B", "FrozenCol", "2");
        file.writeSection("B-Width", {"x=90"});
    });
    // The count was not reset, so a 1 here is still the replacement of the first batch.
    EXPECT_EQ(replacements_, 1);
    profile::FileEdits::apply(path("new.ini"),
                              [](profile::FileEdits& file) { file.writeString("s", "k", "v"); });
    EXPECT_EQ(bytes("new.ini"), QByteArray("[s]\r\nk=v\r\n"));
}

TEST_F(FileEdits, ARefusedEditRaisesWithTheEarlierOnesWritten) {
    make("f.ini", kStart);
    make("separate.ini", kStart);
    profile::writeString(path("separate.ini"), "B", "FrozenCol", "5");
    try {
        profile::FileEdits::apply(path("f.ini"), [](profile::FileEdits& file) {
            file.writeString("B", "FrozenCol", "5");
            // The "=" in the key is refused with error 5, which leaves the lambda at once:
            // RowHeight is never written, and the twin file therefore has only FrozenCol=5.
            file.writeString("B", "bad=key", "1");
            file.writeString("B", "RowHeight", "300");
        });
        ADD_FAILURE() << "no error raised";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), 5);
    }
    EXPECT_EQ(bytes("f.ini"), bytes("separate.ini"));

    replacements_ = 0;
    // The refused section is the only edit, so there is nothing earlier to write: no replacement,
    // and [B] keeps its lines.
    EXPECT_THROW(profile::FileEdits::apply(
                     path("f.ini"), [](profile::FileEdits& file) { file.writeSection("B", {"a\rb"}); }),
                 vb::VbError);
    EXPECT_EQ(replacements_, 0);
    EXPECT_EQ(bytes("f.ini"), bytes("separate.ini"));
}

// The writes a layout pass makes, through the private-profile functions and an edit batch.
void layoutPass(const QString& file) {
    profile::writeString(file, "b", "FrozenCol", "2");
    profile::FileEdits::apply(file, [](profile::FileEdits& edits) {
        // The getInt below depends on this edit: it turns B-Width into x=300, and would give x=0
        // if the batch were not yet visible to reads.
        edits.writeString("B", "RowHeight", "300");
        edits.writeSection("B-Order", {"y=1", "x=2"});
    });
    // Each read sees what the pass wrote so far.
    profile::writeSection(file, "B-Width",
                          {"x=" + QString::number(profile::getInt(file, "B", "RowHeight", 0))});
    profile::deleteKey(file, "B", "FrozenCol");
    profile::writeString(file, "Edition", "Version_7", "OK");
}

TEST_F(FileEdits, GatheredWritesMakeOneReplacementWithTheBytesOfSeparateWrites) {
    make("one.ini", kStart);
    make("separate.ini", kStart);
    // Run without a gathering, the same pass gives the expected bytes.
    layoutPass(path("separate.ini"));
    replacements_ = 0;

    profile::FileEdits::gather(path("one.ini"), [&] {
        layoutPass(path("one.ini"));
        // Neither the single writes nor the batch inside the pass may touch the disk before the
        // gathering ends, yet the read below already finds the new section.
        EXPECT_EQ(replacements_, 0);
        EXPECT_EQ(bytes("one.ini"), kStart);
        EXPECT_EQ(profile::getString(path("one.ini"), "Edition", "Version_7"), "OK");
    });
    EXPECT_EQ(replacements_, 1);
    EXPECT_EQ(bytes("one.ini"), bytes("separate.ini"));

    // Other files are written as ever meanwhile; a gathering that changes nothing writes nothing; a
    // missing file is made at the end.
    replacements_ = 0;
    profile::FileEdits::gather(path("one.ini"), [&] {
        profile::writeString(path("other.ini"), "s", "k", "v");
        EXPECT_EQ(bytes("other.ini"), QByteArray("[s]\r\nk=v\r\n"));
        // The pass above already left RowHeight at 300, so this changes nothing, and the one
        // replacement counted below is that of other.ini.
        profile::writeString(path("one.ini"), "B", "RowHeight", "300");
    });
    EXPECT_EQ(replacements_, 1);
    profile::FileEdits::gather(path("new.ini"), [&] {
        profile::writeString(path("new.ini"), "s", "k", "v");
        EXPECT_EQ(bytes("new.ini"), QByteArray("<missing>"));
    });
    EXPECT_EQ(bytes("new.ini"), QByteArray("[s]\r\nk=v\r\n"));
}

TEST_F(FileEdits, GatheringSurvivesAFullCache) {
    make("one.ini", kStart);
    make("separate.ini", kStart);
    profile::writeString(path("separate.ini"), "b", "FrozenCol", "2");
    profile::writeString(path("separate.ini"), "B", "RowHeight", "300");
    profile::FileEdits::gather(path("one.ini"), [&] {
        profile::writeString(path("one.ini"), "b", "FrozenCol", "2");
        // Enough other files to push every other entry out of the cache.
        for (int i = 0; i < 100; ++i) profile::getString(path(QString("f%1.ini").arg(i)), "s", "k");
        // If the gathered text lived only in the cache entry, this write would start again from
        // the file on disk and FrozenCol=2 would be lost.
        profile::writeString(path("one.ini"), "B", "RowHeight", "300");
    });
    EXPECT_EQ(bytes("one.ini"), bytes("separate.ini"));
}

TEST_F(FileEdits, GatheredWorkThatRaisesHasWhatItWroteWritten) {
    make("f.ini", kStart);
    make("separate.ini", kStart);
    profile::writeString(path("separate.ini"), "B", "FrozenCol", "5");
    try {
        profile::FileEdits::gather(path("f.ini"), [&] {
            profile::writeString(path("f.ini"), "B", "FrozenCol", "5");
            // Raises error 5 out of the gathering, so the RowHeight line never runs; FrozenCol=5
            // was accepted before it and must still reach the file.
            profile::writeString(path("f.ini"), "B", "bad=key", "1");
            profile::writeString(path("f.ini"), "B", "RowHeight", "300");
        });
        ADD_FAILURE() << "no error raised";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), 5);
    }
    EXPECT_EQ(bytes("f.ini"), bytes("separate.ini"));
    // The next read looks at the file again.
    EXPECT_EQ(profile::getInt(path("f.ini"), "B", "FrozenCol", 0), 5);

    // A refused section leaves nothing of its good lines in the gathered file.
    replacements_ = 0;
    EXPECT_THROW(
        profile::FileEdits::gather(path("f.ini"),
                                   [&] {
                                       profile::writeSection(path("f.ini"), "B-Order", {"z=1", "a\rb"});
                                   }),
        vb::VbError);
    EXPECT_EQ(replacements_, 0);
    EXPECT_EQ(bytes("f.ini"), bytes("separate.ini"));
}

// A batch on a gathered file is made where the gathering holds the file, also while reads of many
// other files fill the cache; a batch that raises keeps its earlier edits, gathered or not.
TEST_F(FileEdits, ABatchThatRaisesKeepsItsEarlierEditsGatheredOrNot) {
    const auto batch = [this](profile::FileEdits& file) {
        file.writeString("B", "FrozenCol", "5");
        // These reads fall between two edits of the same batch, so the batch must keep its text
        // through them.
        for (int i = 0; i < 100; ++i) profile::getString(path(QString("f%1.ini").arg(i)), "s", "k");
        file.writeSection("B-Order", {"y=1", "x=2"});
        file.writeString("B", "bad=key", "1");
        file.writeString("B", "RowHeight", "300");
    };
    make("separate.ini", kStart);
    // The twin file gets just the two edits that come before the bad key.
    profile::writeString(path("separate.ini"), "B", "FrozenCol", "5");
    profile::writeSection(path("separate.ini"), "B-Order", {"y=1", "x=2"});
    const struct {
        const char* how;
        // Runs the given work either directly or inside a gathering of the file, so one loop
        // checks both ways against the same expectations.
        std::function<void(const QString&, const std::function<void()>&)> around;
    } cases[] = {
        {"alone", [](const QString&, const std::function<void()>& work) { work(); }},
        {"gathered", [](const QString& file,
                        const std::function<void()>& work) { profile::FileEdits::gather(file, work); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Resets the file on disk without telling the cache. In the second round, text cached from
        // the first would already hold both edits, so nothing would change and no replacement
        // would be counted.
        make("f.ini", kStart);
        replacements_ = 0;
        EXPECT_THROW(c.around(path("f.ini"), [&] { profile::FileEdits::apply(path("f.ini"), batch); }),
                     vb::VbError);
        EXPECT_EQ(replacements_, 1);
        EXPECT_EQ(bytes("f.ini"), bytes("separate.ini"));
        EXPECT_EQ(profile::getInt(path("f.ini"), "B", "FrozenCol", 0), 5);
    }
}

// Gathered whole, work that raises leaves the file and later reads as they were: nothing is written.
TEST_F(FileEdits, WholeGatheredWorkThatRaisesWritesNothing) {
    make("f.ini", kStart);
    EXPECT_THROW(profile::FileEdits::gatherWhole(path("f.ini"),
                                                 [&] {
                                                     profile::writeString(path("f.ini"), "B", "FrozenCol",
                                                                          "5");
                                                     // Raised after a valid write: gather would still
                                                     // write FrozenCol=5 here, gatherWhole must drop it.
                                                     vb::raise(13);
                                                 }),
                 vb::VbError);
    EXPECT_EQ(replacements_, 0);
    EXPECT_EQ(bytes("f.ini"), kStart);
    // The 1 comes from kStart; a 5 would mean the dropped text was still being served to reads.
    EXPECT_EQ(profile::getInt(path("f.ini"), "B", "FrozenCol", 0), 1);

    profile::FileEdits::gatherWhole(path("f.ini"), [&] {
        profile::writeString(path("f.ini"), "B", "FrozenCol", "5");
        profile::writeString(path("f.ini"), "B", "RowHeight", "300");
    });
    EXPECT_EQ(replacements_, 1);
    EXPECT_EQ(profile::getInt(path("f.ini"), "B", "RowHeight", 0), 300);
}

TEST_F(FileEdits, AFailedGatheredReplacementRaisesAndLeavesTheFileAsItWas) {
    make("f.ini", kStart);
    // Takes the place of the counting hook and raises when the file is about to be replaced. Both
    // writes below are only gathered, so the error comes at the end of the gathering and passes
    // through gather to the caller.
    fs::setReplaceHook([](const QString&, const QString&) { vb::raise(61, "disk full"); });
    try {
        profile::FileEdits::gather(path("f.ini"), [&] {
            profile::writeString(path("f.ini"), "B", "FrozenCol", "5");
            profile::writeString(path("f.ini"), "Edition", "Version_7", "OK");
        });
        ADD_FAILURE() << "no error raised";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), 61);
    }
    fs::setReplaceHook({});
    EXPECT_EQ(bytes("f.ini"), kStart);
    // Nothing of the failed writes is served from memory afterwards.
    EXPECT_EQ(profile::getString(path("f.ini"), "Edition", "Version_7", "none"), "none");
    EXPECT_EQ(profile::getInt(path("f.ini"), "B", "FrozenCol", 0), 1);
}

}  // namespace
