// A page loop run as the driver runs it, with its syncs deferred, so that its copies overlap on the
// file layer's worker threads: the outcome is the one a copy at a time gives.
#include "tests/fileconv/FileCoreFixture.h"

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <csignal>
#include <optional>
#include <string>
#include <tuple>

#include "platform/fs/FileSystem.h"
#include "services/mShlwVB.h"

namespace {

QString imageName(int i) {
    return QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
}

// The parameters: whether syncs are deferred, as the driver defers them (the copies may overlap), or
// not (each copy is made and synced before the next); and the folder, copied by the page loop (jpeg)
// or by the plain folder copy (plan).
class OverlappedCopyTest : public FileCoreFixture,
                           public ::testing::WithParamInterface<std::tuple<bool, const char*>> {
protected:
    void SetUp() override {
        if (std::get<0>(GetParam())) deferred_.emplace();
    }

    QString folder() const { return QString::fromUtf8(std::get<1>(GetParam())); }
    bool pages() const { return folder() == QStringLiteral("jpeg"); }
    ProcedureResult run() { return pages() ? core_.DoJpeg(false) : core_.DoPlan(); }
    QString countLine(int count) const {
        return (pages() ? QStringLiteral("DoImages") : QStringLiteral("DoPlan")) +
               " - count:" + QString::number(count);
    }
    // An old file below the folder's "5".
    void addImage(const QString& name, const QByteArray& bytes = "old", const QDateTime& time = baseTime()) {
        addOldFile(folder() + "\\5\\" + name, bytes, time);
    }

    QString newImage(const QString& name) const { return newFolder_ + "\\" + folder() + "\\5\\" + name; }
    QString nativeNew(const QString& name) const {
        return fs::toNative(newFolder_) + "/" + folder() + "/5/" + name;
    }

    QStringList registeredSources() const {
        QStringList names;
        if (const cGroupItemPtr group = processedSource_->FindItem(1, oldFolder_ + "\\" + folder() + "\\5"))
            for (const cSubItemPtr& entry : group->cSubItems()) names << StripPath(entry->Name());
        return names;
    }

    QStringList newFolderNames() const {
        return QDir(nativeNew(QString())).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::optional<fs::DeferredSync> deferred_;
};

TEST_P(OverlappedCopyTest, CopiesAndRegistersEveryFileInTheListsOrder) {
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        names << imageName(i);
        addImage(imageName(i), QByteArray(100 + i, char('a' + i % 26)), baseTime().addSecs(i * 60));
    }
    EXPECT_EQ(run(), ProcedureResult::True);
    EXPECT_EQ(registeredSources(), names);
    for (int i = 0; i < 60; ++i) {
        const QString target = newImage(imageName(i));
        EXPECT_EQ(fs::readFile(target), QByteArray(100 + i, char('a' + i % 26))) << i;
        EXPECT_EQ(fs::lastWriteTime(target), baseTime().addSecs(i * 60)) << i;
        const cSubItemPtr entry = registered(*processedTarget_, target);
        ASSERT_TRUE(entry) << i;
        EXPECT_EQ(entry->Value().toLongLong(), 100 + i);
    }
    EXPECT_TRUE(log_.log().contains(countLine(60)));
    EXPECT_EQ(log_.result(), "");
}

// The log reads file after file: what is logged of a file comes after the copy of the one before it.
TEST_P(OverlappedCopyTest, TheLogReadsFileAfterFile) {
    for (int i = 0; i < 40; ++i) addImage(imageName(i));
    EXPECT_EQ(run(), ProcedureResult::True);
    const QString log = log_.log();
    const QString copied = QStringLiteral("1個のファイルをコピーしました");
    for (int i = 1; i < 40; ++i) {
        const qsizetype source = log.indexOf(oldFolder_ + "\\" + folder() + "\\5\\" + imageName(i) + "\r\n");
        ASSERT_GE(source, 0) << i;
        EXPECT_EQ(log.left(source).count(copied), i) << i;
    }
}

// Two old files whose names differ only in case, in folders that share a target folder, have one
// target: the second is decided on the target the first made, never made beside it.
TEST_P(OverlappedCopyTest, OneTargetNamedInTwoCasesIsMadeOnce) {
    for (int i = 0; i < 20; ++i) addImage(imageName(i));
    addOldFile("b_" + folder() + "\\5\\Twin.jpg", "first", baseTime());
    addOldFile("t_" + folder() + "\\5\\TWIN.JPG", "second, newer", baseTime().addSecs(3600));
    EXPECT_EQ(run(), ProcedureResult::True);
    const QStringList made = newFolderNames();
    EXPECT_EQ(made.size(), 21) << made.join(' ').toStdString();
    EXPECT_TRUE(made.contains(QStringLiteral("Twin.jpg")));
    EXPECT_EQ(fs::readFile(newImage(QStringLiteral("twin.jpg"))), "second, newer");
}

// A copy that fails ends the loop with its own error, after the files before it are registered;
// none after it is registered and nothing half made is left.
TEST_P(OverlappedCopyTest, AFailedCopyEndsTheLoopAfterTheFilesBeforeIt) {
    constexpr rlim_t kLimit = 1 << 20;
    QStringList before;
    for (int i = 0; i < 30; ++i) {
        addImage(imageName(i), i == 12 ? QByteArray(2 * kLimit, 'x') : QByteArray("small"));
        if (i < 12) before << imageName(i);
    }
    // A file-size limit stands for a full disk: the big one cannot be written.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {kLimit, old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    });
    EXPECT_EQ(run(), ProcedureResult::False);
    deferred_.reset();
    EXPECT_EQ(registeredSources(), before);
    const QString result = log_.result();
    EXPECT_EQ(result.count("【Err.Number】"), 1) << result.toStdString();
    EXPECT_TRUE(result.contains("【Err.Number】61")) << result.toStdString();
    EXPECT_FALSE(fs::fileExists(newImage(imageName(12))));
    // The log ends with the failed copy, as a copy at a time leaves it.
    const QString log = log_.log();
    EXPECT_TRUE(log.contains(imageName(12)));
    EXPECT_FALSE(log.contains(imageName(13))) << log.toStdString();
    for (const QString& name : newFolderNames()) EXPECT_FALSE(name.startsWith(".vmr~")) << name.toStdString();
}

// A copy made on the loop's own thread (its folder is new to the loop) that fails, here because a
// file stands where its folder must be, ends the loop after the copies before it are registered.
TEST_P(OverlappedCopyTest, AFailedCopyIntoANewFolderEndsTheLoopAfterTheFilesBeforeIt) {
    QStringList names;
    for (int i = 0; i < 30; ++i) {
        names << imageName(i);
        addImage(imageName(i));
    }
    addOldFile(folder() + "\\6\\x.jpg");
    addNewFile(folder() + "\\6", "a file where the folder should be");
    EXPECT_EQ(run(), ProcedureResult::False);
    EXPECT_EQ(registeredSources(), names);
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
}

INSTANTIATE_TEST_SUITE_P(Syncs, OverlappedCopyTest,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values("jpeg", "plan")),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param)) +
                                    (std::get<0>(info.param) ? "_deferred" : "_each");
                         });

}  // namespace
