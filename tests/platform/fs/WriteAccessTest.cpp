// Whether a folder takes new files and a file takes appended records, asked before a run writes
// there. Permission bits do not stop root, so as root the answers are asked by a process of an
// unprivileged user.
#include "platform/fs/FileSystem.h"
#include "tests/platform/fs/FsTest.h"
#include "tests/support/Unprivileged.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct WriteCase {
    const char* name;
    const char* path;
    bool folder;  // asked of canCreateIn, else of canAppendTo
    bool writable;
};

const WriteCase kWriteCases[] = {
    {"Folder", "open", true, true},
    {"ReadOnlyFolder", "locked", true, false},
    {"FileWhereAFolderIsExpected", "plain.log", true, false},
    {"MissingFolder", "none", true, false},
    {"File", "plain.log", false, true},
    {"ReadOnlyFile", "locked.log", false, false},
    {"FolderWhereAFileIsExpected", "open", false, false},
    {"NewFileInAFolder", "open\\new.log", false, true},
    {"NewFileInAReadOnlyFolder", "locked\\new.log", false, false},
    {"NewFileInAMissingFolder", "none\\new.log", false, false},
};

class WriteAccessTest : public FsTest, public ::testing::WithParamInterface<WriteCase> {
protected:
    void SetUp() override {
        makeFolder("open");
        makeFolder("locked");
        make("plain.log");
        make("locked.log");
        mode("", 0755);  // the unprivileged user may enter
        mode("open", 0777);
        mode("locked", 0555);
        mode("plain.log", 0666);
        mode("locked.log", 0444);
    }
    void mode(const QString& relative, mode_t bits) {
        ASSERT_EQ(::chmod(QFile::encodeName(nat(relative)).constData(), bits), 0) << relative.toStdString();
    }
};

TEST_P(WriteAccessTest, AnswersAsTheSystemWould) {
    const WriteCase& c = GetParam();
    const QString path = win(QString::fromUtf8(c.path));
    const bool answer =
        unprivileged([&] { return c.folder ? fs::canCreateIn(path) : fs::canAppendTo(path); });
    EXPECT_EQ(answer, c.writable);
    // Asking leaves nothing behind.
    EXPECT_EQ(QDir(nat("open")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(contents("plain.log"), "x");
}

INSTANTIATE_TEST_SUITE_P(Places, WriteAccessTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Root is told no only where the file layer itself would refuse: a read-only file, which appendFile
// does not write.
TEST_F(FsTest, RootIsRefusedOnlyWhereTheFileLayerRefuses) {
    if (::geteuid() != 0) GTEST_SKIP() << "for root";
    makeFolder("locked");
    make("locked.log");
    ASSERT_EQ(::chmod(QFile::encodeName(nat("locked")).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(nat("locked.log")).constData(), 0444), 0);
    EXPECT_TRUE(fs::canCreateIn(win("locked")));
    EXPECT_FALSE(fs::canAppendTo(win("locked.log")));
    EXPECT_EQ(errorOf([&] { fs::appendFile(win("locked.log"), "y"); }), 70);
}

}  // namespace
