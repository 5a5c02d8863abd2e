#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>

#include <csignal>

#include "tests/platform/fs/FsTest.h"

namespace {

void setNativeTime(const QString& path, time_t seconds, long nanoseconds) {
    const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path), times, 0), 0);
}

struct stat nativeStat(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path), &st);
    return st;
}

class FileStatusTest : public FsTest {
protected:
    void SetUp() override {
        make("Data/a.ini", "key=1");
        make("Data/Sub/b.txt", "12345678");
        makeFolder("Data/Empty");
        setNativeTime(nat("Data/a.ini"), 1600000000, 900000000);
        ASSERT_EQ(::symlink("a.ini", QFile::encodeName(nat("Data/link.ini")).constData()), 0);
        ASSERT_EQ(::symlink("missing", QFile::encodeName(nat("Data/dangling")).constData()), 0);
        ASSERT_EQ(::symlink("Sub", QFile::encodeName(nat("Data/SubLink")).constData()), 0);
    }
    void TearDown() override { fs::setReplaceHook({}); }
};

}  // namespace

// One look tells what the separate questions would answer, for every kind of path the copies meet:
// exact and other-case spellings, links, missing names in present and missing folders.
TEST_F(FileStatusTest, AgreesWithTheSeparateQuestions) {
    for (const char* relative :
         {"Data\\a.ini", "data\\A.INI", "DATA\\sub\\B.TXT", "Data\\Sub\\b.txt", "Data\\sub\\none.txt",
          "data\\none.ini", "nodir\\a.ini", "nodir\\deeper\\a.ini", "Data\\Empty", "data\\empty\\x.txt",
          "Data\\link.ini", "Data\\dangling", "Data\\dangling\\x.txt", "Data\\SubLink\\b.txt",
          "Data\\sublink\\new.txt", "Data\\a.ini\\x.txt"}) {
        SCOPED_TRACE(relative);
        // Twice: the second lookup goes through what the first left in the folder cache.
        for (int pass = 0; pass < 2; ++pass) {
            const QString path = win(QString::fromUtf8(relative));
            const fs::FileStatus status = fs::fileStatus(path);
            EXPECT_EQ(status.path, path);
            EXPECT_EQ(status.native, fs::toNative(path));
            EXPECT_EQ(status.isFile, fs::fileExists(path));
            EXPECT_EQ(status.isFolder, fs::folderExists(path));
            const QString folder = path.left(path.lastIndexOf('\\'));
            EXPECT_EQ(status.folderFound, fs::folderExists(folder));
            if (status.isFile) {
                EXPECT_EQ(status.size, fs::fileSize(path));
                EXPECT_EQ(status.modified, fs::lastWriteTime(path).toSecsSinceEpoch());
                EXPECT_EQ(status.readOnly, fs::isReadOnly(path));
            }
        }
    }
}

TEST_F(FileStatusTest, ReadsTheWholeSecondAndTheWriteBit) {
    fs::setReadOnly(win("Data\\a.ini"), true);
    const fs::FileStatus status = fs::fileStatus(win("data\\a.ini"));
    EXPECT_EQ(status.native, nat("Data/a.ini"));
    EXPECT_EQ(status.modified, 1600000000);
    EXPECT_EQ(status.size, 5);
    EXPECT_TRUE(status.readOnly);
}

TEST_F(FileStatusTest, APathWithNoPlaceIsAMissingFileInAMissingFolder) {
    for (const QString& path : {QStringLiteral("C:\\x\\a.txt"), QStringLiteral("\\\\server\\share\\a.txt"),
                                QStringLiteral("relative\\a.txt")}) {
        SCOPED_TRACE(path.toStdString());
        const fs::FileStatus status = fs::fileStatus(path);
        EXPECT_TRUE(status.native.isEmpty());
        EXPECT_FALSE(status.isFile || status.isFolder || status.folderFound);
    }
}

struct CopyCase {
    const char* name;
    const char* target;  // relative, Windows form
    const char* before;  // the target's bytes before; none: missing
    mode_t sourceMode;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplaceByCopyTest : public FileStatusTest, public ::testing::WithParamInterface<CopyCase> {};

// The copy bears the source's whole second, keeps its other mode bits and is always writable, whether
// it is new, replaces a file or replaces a read-only one; both statuses then tell what is there.
TEST_P(ReplaceByCopyTest, CopiesWithTheWholeSecondAndTheWriteBit) {
    const CopyCase& c = GetParam();
    ASSERT_EQ(::chmod(QFile::encodeName(nat("Data/a.ini")).constData(), c.sourceMode), 0);
    const QString target = win(QString::fromUtf8(c.target));
    if (c.before) {
        fs::writeFile(target, c.before);
        fs::setReadOnly(target, true);
    }
    fs::FileStatus source = fs::fileStatus(win("DATA\\A.ini"));
    fs::FileStatus copy = fs::fileStatus(target);
    fs::replaceByCopy(source, copy);

    const struct stat st = nativeStat(copy.native);
    EXPECT_EQ(copy.native, fs::toNative(target));
    EXPECT_EQ(fs::readFile(target), "key=1");
    EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(st.st_mode & 07777, c.sourceMode | S_IWUSR);
    EXPECT_TRUE(copy.isFile && copy.folderFound && !copy.readOnly);
    EXPECT_EQ(copy.size, 5);
    EXPECT_EQ(copy.modified, 1600000000);
    EXPECT_EQ(source.size, 5);
    EXPECT_EQ(source.modified, 1600000000);
    EXPECT_EQ(source.readOnly, !(c.sourceMode & S_IWUSR));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceByCopyTest,
                         ::testing::Values(CopyCase{"fresh", "Data\\Sub\\copy.ini", nullptr, 0644},
                                           CopyCase{"replacing", "Data\\Sub\\copy.ini", "older", 0640},
                                           CopyCase{"readOnlySource", "Data\\Sub\\copy.ini", nullptr, 0444},
                                           CopyCase{"otherCaseFolder", "DATA\\SUB\\copy.ini", "x", 0600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStatusTest, ACopyThatFailsRaisesAndKeepsTheTarget) {
    make("Data/Sub/kept.txt", "kept");
    struct Case {
        const char* name;
        const char* source;
        const char* target;
        long error;
    };
    for (const Case& c : {Case{"missing source", "Data\\none.ini", "Data\\Sub\\kept.txt", 53},
                          Case{"source is a folder", "Data\\Empty", "Data\\Sub\\kept.txt", 53},
                          Case{"target is a folder", "Data\\a.ini", "Data\\Empty", 70},
                          Case{"missing folder", "Data\\a.ini", "nodir\\x.txt", 76},
                          Case{"no place", "Data\\a.ini", "C:\\x.txt", 76}}) {
        SCOPED_TRACE(c.name);
        fs::FileStatus source = fs::fileStatus(win(QString::fromUtf8(c.source)));
        const QString target = QString::fromUtf8(c.target).startsWith("C:")
                                   ? QString::fromUtf8(c.target)
                                   : win(QString::fromUtf8(c.target));
        fs::FileStatus copy = fs::fileStatus(target);
        EXPECT_EQ(errorOf([&] { fs::replaceByCopy(source, copy); }), c.error);
    }
    fs::setReplaceHook([](const QString&, const QString&) { vb::raise(61); });
    fs::FileStatus source = fs::fileStatus(win("Data\\a.ini"));
    fs::FileStatus copy = fs::fileStatus(win("Data\\Sub\\kept.txt"));
    EXPECT_EQ(errorOf([&] { fs::replaceByCopy(source, copy); }), 61);
    EXPECT_EQ(contents("Data/Sub/kept.txt"), "kept");
    EXPECT_EQ(QDir(nat("Data/Sub")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"b.txt", "kept.txt"}));
}

namespace {

QStringList entriesOf(const QString& folderNative) {
    return QDir(folderNative)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

struct NewCopyCase {
    const char* name;
    mode_t sourceMode;
    bool takenMeanwhile;  // another writer makes the target just before the copy would appear
};

void PrintTo(const NewCopyCase& c, std::ostream* os) {
    *os << c.name;
}

class NewCopyTest : public FileStatusTest, public ::testing::WithParamInterface<NewCopyCase> {};

}  // namespace

// A target missing when looked at appears whole under its name or not at all, with no other name in
// its folder on the way; one that another writer made meanwhile is replaced as any target is.
TEST_P(NewCopyTest, AppearsWholeUnderItsName) {
    const NewCopyCase& c = GetParam();
    ASSERT_EQ(::chmod(QFile::encodeName(nat("Data/a.ini")).constData(), c.sourceMode), 0);
    const QStringList before = entriesOf(nat("Data/Sub"));
    int calls = 0;
    fs::setReplaceHook([&](const QString&, const QString& target) {
        if (calls++ > 0) return;
        // What a reader of the folder sees while the copy is written: nothing new yet.
        EXPECT_EQ(entriesOf(nat("Data/Sub")), before);
        EXPECT_EQ(target, nat("Data/Sub/new.ini"));
        if (c.takenMeanwhile) make("Data/Sub/new.ini", "theirs");
    });
    fs::FileStatus source = fs::fileStatus(win("Data\\a.ini"));
    fs::FileStatus copy = fs::fileStatus(win("data\\sub\\new.ini"));
    ASSERT_FALSE(copy.isFile);
    fs::replaceByCopy(source, copy);

    EXPECT_EQ(contents("Data/Sub/new.ini"), "key=1");
    EXPECT_EQ(entriesOf(nat("Data/Sub")), QStringList(before) << "new.ini");
    const struct stat st = nativeStat(nat("Data/Sub/new.ini"));
    EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(st.st_mode & 07777, c.sourceMode | S_IWUSR);
    EXPECT_EQ(copy.native, nat("Data/Sub/new.ini"));
    EXPECT_TRUE(copy.isFile && !copy.readOnly);
    EXPECT_EQ(copy.size, 5);
    // The new name is known to the case-blind lookups at once.
    EXPECT_TRUE(fs::fileExists(win("DATA\\SUB\\NEW.INI")));
}

INSTANTIATE_TEST_SUITE_P(Cases, NewCopyTest,
                         ::testing::Values(NewCopyCase{"fresh", 0644, false},
                                           NewCopyCase{"privateSource", 0600, false},
                                           NewCopyCase{"readOnlySource", 0444, false},
                                           NewCopyCase{"takenMeanwhile", 0644, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy that fails once its bytes are under way raises the runtime's error and leaves the folder as
// it was: no partial target, no temporary file, an old target untouched.
TEST_F(FileStatusTest, ACopyFailingMidwayLeavesNoTrace) {
    make("Data/big.bin", QByteArray(64 * 1024, 'b'));
    make("Data/Sub/kept.bin", "kept");
    struct Case {
        const char* name;
        const char* target;
        bool sizeLimit;  // the write stops at the file-size limit; else the replace hook fails
    };
    for (const Case& c : {Case{"new target, write fails", "Data\\Sub\\new.bin", true},
                          Case{"new target, failure before it appears", "Data\\Sub\\new.bin", false},
                          Case{"old target, write fails", "Data\\Sub\\kept.bin", true},
                          Case{"old target, failure before it is replaced", "Data\\Sub\\kept.bin", false}}) {
        SCOPED_TRACE(c.name);
        const QStringList before = entriesOf(nat("Data/Sub"));
        fs::FileStatus source = fs::fileStatus(win("Data\\big.bin"));
        fs::FileStatus copy = fs::fileStatus(win(QString::fromUtf8(c.target)));
        long error = 0;
        if (c.sizeLimit) {
            struct rlimit limit {};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
            const struct rlimit small = {1000, limit.rlim_max};
            const auto signal = std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
            error = errorOf([&] { fs::replaceByCopy(source, copy); });
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, signal);
        } else {
            fs::setReplaceHook([](const QString&, const QString&) { vb::raise(61); });
            error = errorOf([&] { fs::replaceByCopy(source, copy); });
            fs::setReplaceHook({});
        }
        EXPECT_EQ(error, 61);
        EXPECT_EQ(entriesOf(nat("Data/Sub")), before);
        EXPECT_EQ(contents("Data/Sub/kept.bin"), "kept");
    }
}

// A new copy, as a replacement, reaches the disk before it has its name and its folder after; in a
// deferred scope both wait for the scope's sync, which then covers the new name.
TEST_F(FileStatusTest, ANewCopyIsSyncedBeforeItAppearsAndItsFolderAfter) {
    QStringList syncs;
    fs::setSyncHook([&](const QString& path, int) {
        syncs << path + (QFile::exists(nat("Data/Sub/new.ini")) ? QStringLiteral("+") : QStringLiteral("-"));
    });
    fs::FileStatus source = fs::fileStatus(win("Data\\a.ini"));
    fs::FileStatus copy = fs::fileStatus(win("Data\\Sub\\new.ini"));
    fs::replaceByCopy(source, copy);
    ASSERT_EQ(syncs.size(), 2);
    EXPECT_TRUE(syncs[0].endsWith('-')) << syncs[0].toStdString();
    EXPECT_EQ(syncs[1], nat("Data/Sub") + '+');

    syncs.clear();
    {
        fs::DeferredSync scope;
        fs::FileStatus second = fs::fileStatus(win("Data\\Sub\\second.ini"));
        fs::replaceByCopy(source, second);
        EXPECT_TRUE(syncs.isEmpty());
    }
    EXPECT_EQ(syncs, (QStringList{nat("Data/Sub/second.ini") + '+', nat("Data/Sub") + '+'}));
    fs::setSyncHook({});
}

// However large the file, and however it changed since it was looked at, the copy holds what the
// source holds when copied, and both statuses tell its size.
TEST_F(FileStatusTest, ACopyHoldsTheWholeSourceWhateverItsSize) {
    struct Case {
        const char* name;
        qint64 looked;  // the source's size when looked at
        qint64 copied;  // and when copied
    };
    for (const Case& c :
         {Case{"empty", 0, 0}, Case{"one byte", 1, 1}, Case{"a page", 4096, 4096},
          Case{"several megabytes", 3 * 1024 * 1024 + 7, 3 * 1024 * 1024 + 7}, Case{"grew since", 10, 70000},
          Case{"shrank since", 70000, 10}, Case{"emptied since", 100, 0}}) {
        SCOPED_TRACE(c.name);
        QByteArray bytes(c.copied, Qt::Uninitialized);
        for (qint64 i = 0; i < c.copied; ++i) bytes[i] = char(i * 131 % 251);
        make("Data/source.bin", QByteArray(c.looked, 's'));
        fs::FileStatus source = fs::fileStatus(win("Data\\source.bin"));
        make("Data/source.bin", bytes);
        for (const char* target : {"Data\\Sub\\new.bin", "Data\\Sub\\new.bin"}) {  // new, then replaced
            fs::FileStatus copy = fs::fileStatus(win(QString::fromUtf8(target)));
            fs::replaceByCopy(source, copy);
            EXPECT_EQ(contents("Data/Sub/new.bin"), bytes);
            EXPECT_EQ(copy.size, c.copied);
            EXPECT_EQ(source.size, c.copied);
        }
        ASSERT_TRUE(QFile::remove(nat("Data/Sub/new.bin")));
    }
}
