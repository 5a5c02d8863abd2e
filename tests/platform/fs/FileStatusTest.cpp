#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>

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
