// An old database with a journal or log beside it is read from a private copy in the temporary
// space. The originals may be read-only (a CD, a read-only share), and a killed run leaves its copy
// behind. Permission bits do not stop root, so as root the reading is also done by a process of an
// unprivileged user.
#include "platform/jet/PrivateCopy.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "platform/jet/EngineError.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"
#include "tests/support/OldDatabaseStates.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <string>

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kUnreachable = 250;  // the unprivileged user cannot reach the original at all

// The exit code of the work run in a child process, as an unprivileged user when this one is root.
int inChild(const std::function<int()>& work, bool unprivileged) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (unprivileged && ::geteuid() == 0) {
            const bool dropped = ::setgroups(0, nullptr) == 0 &&
                                 ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                                 ::setresuid(kNobody, kNobody, kNobody) == 0;
            if (!dropped) ::_exit(kUnreachable);
        }
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool setMode(const QString& nativePath, mode_t bits) {
    return ::chmod(QFile::encodeName(nativePath).constData(), bits) == 0;
}

// A database of three rows put into a state that needs a private copy, its files and its folder
// then made read-only for everyone.
class ReadOnlyOriginal : public ::testing::TestWithParam<oldstates::Case> {
protected:
    void SetUp() override {
        scratch.table(QStringLiteral("物件"), {{"番号", jet::dbLong}}, QStringLiteral("番号"));
        for (int i = 1; i <= 3; ++i)
            scratch.db.Execute(QStringLiteral("INSERT INTO 物件 (番号) VALUES (%1)").arg(i));
        scratch.db.Close();
        ASSERT_TRUE(oldstates::put(scratch.nativePath(), GetParam().state));
        folder = QFileInfo(scratch.nativePath()).absolutePath();
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            ASSERT_TRUE(setMode(folder + u'/' + name, 0444));
        ASSERT_TRUE(setMode(folder, 0555));
    }
    void TearDown() override { setMode(folder, 0755); }

    JetScratch scratch;
    QString folder;
};

TEST_P(ReadOnlyOriginal, CopyIsTheOwnersToWriteAndToNoOneElse) {
    jet::PrivateCopy copy(scratch.path());
    const QFileInfo info(copy.nativePath());
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST_P(ReadOnlyOriginal, AnUnprivilegedUserReadsWhatWasCommitted) {
    // The user must be able to walk down to the original.
    for (QDir up(folder); !up.isRoot() && up.cdUp();)
        if (!(QFileInfo(up.path()).permissions() & QFileDevice::ExeOther)) GTEST_SKIP() << "not reachable";
    const QString path = scratch.path();
    const QString connect = scratch.connect();
    const int rows = inChild(
        [&] {
            if (!QFileInfo(fs::toNative(path)).isReadable()) return kUnreachable;
            try {
                jet::Database db = jet::OpenDatabaseReadOnly(path, connect);
                jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM 物件"));
                const int count = rs.Fields(0).Value().toInt();
                rs.Close();
                db.Close();
                return count;
            } catch (const vb::VbError&) {
                return 100;
            }
        },
        true);
    if (rows == kUnreachable) GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(rows, 3 + GetParam().rowsAdded);
}

const oldstates::Case kCopied[] = {
    {"WalLog", oldstates::State::WalLog, 2},
    {"HotJournal", oldstates::State::HotJournal, 0},
};

INSTANTIATE_TEST_SUITE_P(States, ReadOnlyOriginal, ::testing::ValuesIn(kCopied),
                         [](const ::testing::TestParamInfo<oldstates::Case>& info) {
                             return std::string(info.param.name);
                         });

// A file that is no database, with a journal beside it: what fails is the recovery, named with the
// file.
TEST(PrivateCopyRecovery, AFailureNamesTheFileAndTheJournal) {
    TempDir dir;
    for (const char* name : {"broken.mdb", "broken.mdb-journal"}) {
        QFile file(dir.nativeFile(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const QString path = dir.windows() + QStringLiteral("broken.mdb");
    try {
        jet::OpenDatabaseReadOnly(path);
        ADD_FAILURE() << "opened";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), jet::error::UnrecognizedFormat);
        EXPECT_EQ(e.description(),
                  QStringLiteral("データベース '%1' をジャーナルから復旧できませんでした。").arg(path));
    }
}

// The copies live in a temporary space of the test's own, so that no other run's copies are looked at.
class PrivateCopyLeftovers : public ::testing::Test {
protected:
    void SetUp() override {
        saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.native()));
        scratch.table(QStringLiteral("物件"), {{"番号", jet::dbLong}}, QStringLiteral("番号"));
        scratch.db.Close();
        ASSERT_TRUE(oldstates::put(scratch.nativePath(), oldstates::State::HotJournal));
    }
    void TearDown() override {
        if (saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
    }
    QStringList folders() const {
        return QDir(temporary.native()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    TempDir temporary;
    JetScratch scratch;
    QByteArray saved;
};

TEST_F(PrivateCopyLeftovers, TheCopyOfAKilledRunGoesAndALiveOneStays) {
    // A run killed while it read through its copy: nothing of it tidies up.
    const QString path = scratch.path();
    ASSERT_EQ(inChild(
                  [&] {
                      jet::PrivateCopy copy(path);
                      ::_exit(QFileInfo::exists(copy.nativePath()) ? 0 : 1);
                      return 1;
                  },
                  false),
              0);
    const QStringList killed = folders();
    ASSERT_EQ(killed.size(), 1);
    // Another program's folder, and one of ours not yet locked (its copy not yet begun).
    ASSERT_TRUE(QDir(temporary.native()).mkdir(QStringLiteral("jetcopy-other")));
    ASSERT_TRUE(QDir(temporary.native()).mkdir(QStringLiteral("vmrconv-jetcopy-making")));
    jet::PrivateCopy live(path);
    const QString liveFolder = QFileInfo(live.nativePath()).dir().dirName();

    EXPECT_EQ(jet::PrivateCopy::sweepLeftovers(), QStringList{QDir(temporary.native()).filePath(killed[0])});
    QStringList expected{QStringLiteral("jetcopy-other"), liveFolder,
                         QStringLiteral("vmrconv-jetcopy-making")};
    expected.sort();
    EXPECT_EQ(folders(), expected);
    EXPECT_TRUE(QFileInfo::exists(live.nativePath()));
    EXPECT_EQ(jet::PrivateCopy::sweepLeftovers(), QStringList());
}

}  // namespace
