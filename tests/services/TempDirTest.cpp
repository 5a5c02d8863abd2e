#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// What a test may leave in its temporary folder; the folder goes all the same, so that the runs of a
// suite do not fill the machine's temporary space.
struct LeftCase {
    const char* name;
    std::function<bool(const QByteArray& folder)> leave;
};

bool makeRaw(const QByteArray& path) {
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return file >= 0 && ::close(file) == 0;
}

const LeftCase kLeftCases[] = {
    {"ANameThatIsNoText", [](const QByteArray& folder) { return makeRaw(folder + "/\xff\xfe.txt"); }},
    {"ANameThatIsNoTextInAFolder",
     [](const QByteArray& folder) {
         return ::mkdir(folder + "/sub", 0755) == 0 && ::mkdir(folder + "/sub/\x82\xa0", 0755) == 0 &&
                makeRaw(folder + "/sub/\x82\xa0/\xff.ini");
     }},
    {"AFolderWithoutRights",
     [](const QByteArray& folder) {
         return ::mkdir(folder + "/shut", 0755) == 0 && makeRaw(folder + "/shut/a.txt") &&
                ::chmod(folder + "/shut", 0) == 0;
     }},
};

class TempDirLeftTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(TempDirLeftTest, GoesWithWhatIsInIt) {
    QString native;
    {
        TempDir dir;
        ASSERT_TRUE(dir.isValid());
        native = dir.native();
        ASSERT_TRUE(GetParam().leave(QFile::encodeName(native)));
    }
    EXPECT_FALSE(QFileInfo::exists(native)) << native.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TempDirLeftTest, ::testing::ValuesIn(kLeftCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
