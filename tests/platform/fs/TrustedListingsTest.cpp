// Listings kept while a check reads many names from a few folders: the same answers as fresh ones,
// a change through the file layer seen at once, a change by another program seen by the next scope.
#include "platform/fs/TrustedListings.h"

#include <cstdio>
#include <functional>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "tests/platform/fs/FsTest.h"

using TrustedListings = FsTest;

// The expected answers come from the same searches run before the scope opens, so this compares
// kept listings with fresh ones and not with names spelled out here.
TEST_F(TrustedListings, KeptListingsFindWhatFreshOnesFind) {
    for (const char* name : {"m/123pa", "m/123PA.MP4", "m/1234pa.mp4", "m/123pa.a.b", "m/x123pa.mp4",
                             "m/123pax.htm", "m/123pax.html", "m/9pa.mp4", "m/ＡＢpa.txt", "m/abPA.txt"})
        make(QString::fromUtf8(name));
    makeFolder("m/123pa.dir");
    const QStringList patterns = {"123pa.*", "123PA.*",     "12?pa.*",    "*pa.mp4", "*.*",
                                  "*",       "123pax.htm*", "1234pa.mp4", "9pa.mp?", "ａｂpa.*",
                                  "abpa.*",  "none.*",      "",           "?"};
    QList<QStringList> fresh;
    for (const QString& pattern : patterns) fresh << fs::findFiles(win("M"), pattern);
    fs::TrustedListings scope;
    // Fills the kept listing before the searches. Ten files were made; the folder 123pa.dir is not
    // counted, though its name fits several patterns.
    EXPECT_EQ(fs::listFiles(win("M")).size(), 10);
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = 0; i < patterns.size(); ++i)
            EXPECT_EQ(fs::findFiles(win("M"), patterns[i]), fresh[i]) << patterns[i].toStdString();
    // A missing folder gives an empty result, not an error.
    EXPECT_TRUE(fs::findFiles(win("none"), "*").isEmpty());
}

TEST_F(TrustedListings, AChangeThroughTheFileLayerIsSeenAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> change;
        QStringList files;
        QStringList folders;
    };
    const std::vector<Case> cases = {
        {"copied in",
         [&] { fs::copyFile(win("src.txt"), win("m\\b.txt"), false); },
         {"a.txt", "b.txt"},
         {"s"}},
        {"deleted", [&] { fs::deleteFile(win("m\\a.txt")); }, {}, {"s"}},
        {"moved out", [&] { fs::moveFile(win("m\\a.txt"), win("elsewhere.txt")); }, {}, {"s"}},
        {"written", [&] { fs::writeFile(win("m\\c.txt"), "x"); }, {"a.txt", "c.txt"}, {"s"}},
        {"appended to a new file", [&] { fs::appendFile(win("m\\d.txt"), "x"); }, {"a.txt", "d.txt"}, {"s"}},
        {"folder made", [&] { fs::createFolder(win("m\\t")); }, {"a.txt"}, {"s", "t"}},
        {"folder removed", [&] { fs::deleteFolder(win("m\\s")); }, {"a.txt"}, {}},
    };
    // Made once for all cases, since the only change that uses it copies it and leaves it in
    // place.
    make("src.txt");
    for (const Case& c : cases) {
        // The folder is rebuilt with direct calls before the scope opens; inside the scope the
        // kept listings need not notice such changes.
        QDir(nat("m")).removeRecursively();
        make("m/a.txt");
        makeFolder("m/s");
        fs::TrustedListings scope;
        // Both listings have to be read before the change. Otherwise the checks after it would be
        // first looks at the folder and would pass even if a kept listing were never brought up to
        // date.
        EXPECT_EQ(fs::listFiles(win("m")), QStringList{"a.txt"}) << c.name;
        EXPECT_EQ(fs::listFolders(win("m")), QStringList{"s"}) << c.name;
        c.change();
        EXPECT_EQ(fs::listFiles(win("m")), c.files) << c.name;
        EXPECT_EQ(fs::findFiles(win("m"), "*.txt"), c.files) << c.name;
        EXPECT_EQ(fs::listFolders(win("m")), c.folders) << c.name;
    }
}

// A check logs as it goes; a line added to the log must not make it list every folder again.
TEST_F(TrustedListings, AnAppendToAFileAlreadyThereKeepsTheListings) {
    make("m/a.txt");
    // The log has to exist beforehand: appending to it then adds no name to any folder, unlike the
    // append to m\d.txt above, which creates the file and must show up.
    make("log.txt");
    fs::TrustedListings scope;
    EXPECT_EQ(fs::listFiles(win("m")), QStringList{"a.txt"});
    fs::appendFile(win("log.txt"), "line\n");
    make("m/b.txt");  // by another program: a kept listing does not see it
    // The outdated answer is the proof wanted here: had the append thrown the listings away, b.txt
    // would appear.
    EXPECT_EQ(fs::listFiles(win("m")), QStringList{"a.txt"});
}

TEST_F(TrustedListings, AChangeByAnotherProgramIsSeenByTheNextScope) {
    make("m/a.txt");
    {
        fs::TrustedListings scope;
        EXPECT_EQ(fs::findFiles(win("m"), "*"), QStringList{"a.txt"});
    }
    make("m/b.txt");
    {
        // Opening a scope inside another must not bring back what the earlier, finished scope had
        // kept.
        fs::TrustedListings outer;
        fs::TrustedListings inner;
        EXPECT_EQ(fs::findFiles(win("m"), "*"), (QStringList{"a.txt", "b.txt"}));
    }
    make("m/c.txt");
    // With no scope open, a listing sees another program's change straight away.
    EXPECT_EQ(fs::listFiles(win("m")), (QStringList{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(TrustedListings, AListingThatLeftANameOutReportsItEveryTime) {
    make("m/ok.txt");
    // This is one file whose native name contains a backslash. No Windows path can name it, so the
    // listing leaves it out and reports it as skipped.
    make("m/bad\\name.txt");
    fs::TrustedListings scope;
    for (int round = 0; round < 2; ++round) {
        // A new collector each round, so the entry counted in the second round must have been
        // reported again from the kept listing.
        fs::SkippedEntries skipped;
        EXPECT_EQ(fs::listFiles(win("m"), &skipped), QStringList{"ok.txt"});
        EXPECT_EQ(skipped.size(), 1u) << round;
    }
}
