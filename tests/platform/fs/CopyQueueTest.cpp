// Copies made on worker threads: the caller sees them followed up in order on its own thread, a
// failure raised as the copy one at a time raises it, and this layer's books kept true.
#include "platform/fs/CopyQueue.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "platform/fs/SoleWriter.h"
#include "tests/platform/fs/FsTest.h"

using CopyQueueTest = FsTest;

namespace {

constexpr int kFiles = 48;

QString name(int i) {
    return QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
}

// What a copy's follow-up was handed.
struct Followed {
    int index = 0;
    std::thread::id thread;
    fs::FileStatus source;
    fs::FileStatus target;
};

}  // namespace

class CopyQueueFiles : public CopyQueueTest {
protected:
    // Sources of differing sizes and times; every third target already there (a replacement).
    void SetUp() override {
        for (int i = 0; i < kFiles; ++i) {
            make("src/" + name(i), QByteArray(1 + i * 97, char('a' + i % 26)));
            const QDateTime time = QDateTime::fromSecsSinceEpoch(1'600'000'000 + i * 3601);
            QFile file(nat("src/" + name(i)));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
            if (i % 3 == 1) make("d/" + name(i), "old");
        }
        makeFolder("d");
    }

    // Asks the queue for every copy whose look it is handed, recording each follow-up.
    void askAll(fs::CopyQueue& queue, std::vector<Followed>& followed,
                const std::vector<int>& vanishing = {}) {
        std::vector<std::pair<fs::FileStatus, fs::FileStatus>> looks;
        for (int i = 0; i < kFiles; ++i)
            looks.emplace_back(fs::fileStatus(win("src\\" + name(i))), fs::fileStatus(win("d\\" + name(i))));
        for (const int i : vanishing) QFile::remove(nat("src/" + name(i)));
        for (int i = 0; i < kFiles; ++i)
            queue.replaceByCopy(looks[i].first, looks[i].second,
                                [&followed, i](fs::FileStatus& source, fs::FileStatus& target) {
                                    followed.push_back({i, std::this_thread::get_id(), source, target});
                                });
    }

    // The files in the target folder with their sizes.
    QStringList made() const {
        QStringList files;
        for (const QFileInfo& file : QDir(nat("d")).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            files << file.fileName() + ' ' + QString::number(file.size());
        return files;
    }

    QStringList temporariesLeft() const {
        return QDir(nat("d")).entryList({".vmr~*"}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(CopyQueueFiles, FollowsUpEveryCopyInOrderOnTheCallersThread) {
    for (const int workers : {1, 2, 4, 8}) {
        SCOPED_TRACE(workers);
        QDir(nat("d")).removeRecursively();
        SetUp();
        std::vector<Followed> followed;
        std::size_t handedOn = 0;
        {
            fs::DeferredSync deferred;
            fs::SoleWriter scope;
            fs::CopyQueue queue(workers);
            askAll(queue, followed);
            queue.drain();
            handedOn = queue.handedOn();
        }
        if (workers > 1) {
            EXPECT_GT(handedOn, 0u);
        }
        ASSERT_EQ(followed.size(), std::size_t(kFiles));
        for (int i = 0; i < kFiles; ++i) {
            const Followed& f = followed[i];
            EXPECT_EQ(f.index, i);
            EXPECT_EQ(f.thread, std::this_thread::get_id());
            EXPECT_EQ(contents("d/" + name(i)), contents("src/" + name(i))) << i;
            EXPECT_EQ(QFileInfo(nat("d/" + name(i))).lastModified().toSecsSinceEpoch(),
                      1'600'000'000 + i * 3601);
            EXPECT_TRUE(f.target.isFile && !f.target.readOnly);
            EXPECT_EQ(f.target.size, 1 + i * 97);
            EXPECT_EQ(f.source.size, 1 + i * 97);
            EXPECT_EQ(f.target.modified, f.source.modified);
            EXPECT_EQ(f.target.native, nat("d/" + name(i)));
        }
        EXPECT_TRUE(temporariesLeft().isEmpty());
    }
}

// The first failure in the order asked is raised, with the error the copy alone raises, once the
// copies before it are followed up; none after it is followed up, and nothing half made is left.
TEST_F(CopyQueueFiles, RaisesTheFirstFailureAfterTheCopiesBeforeIt) {
    struct Case {
        int workers;
        std::vector<int> vanishing;
    };
    const std::vector<Case> cases = {
        {1, {20}}, {4, {20}}, {4, {20, 30}}, {4, {30, 20}}, {8, {0}}, {4, {kFiles - 1}}, {2, {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, first vanishing " << c.vanishing[0]);
        QDir(nat("d")).removeRecursively();
        QDir(nat("src")).removeRecursively();
        SetUp();
        const int first = *std::min_element(c.vanishing.begin(), c.vanishing.end());
        // What the copy alone raises for the first vanished source.
        vb::VbError alone(0, QString());
        {
            fs::FileStatus source = fs::fileStatus(win("src\\" + name(first)));
            fs::FileStatus target = fs::fileStatus(win("d\\" + name(first)));
            QFile::copy(nat("src/" + name(first)), nat("spare"));
            QFile::remove(nat("src/" + name(first)));
            try {
                fs::replaceByCopy(source, target);
            } catch (const vb::VbError& error) {
                alone = error;
            }
            QFile::rename(nat("spare"), nat("src/" + name(first)));
        }
        ASSERT_NE(alone.number(), 0);
        std::vector<Followed> followed;
        std::optional<vb::VbError> raised;
        QStringList madeWhenRaised;
        {
            fs::DeferredSync deferred;
            fs::SoleWriter scope;
            fs::CopyQueue queue(c.workers);
            try {
                askAll(queue, followed, c.vanishing);
                queue.drain();
            } catch (const vb::VbError& error) {
                raised = error;
                madeWhenRaised = made();
            }
        }
        ASSERT_TRUE(raised);
        // Nothing was still being copied when the error was raised.
        EXPECT_EQ(made(), madeWhenRaised);
        EXPECT_EQ(raised->number(), alone.number());
        EXPECT_EQ(raised->description(), alone.description());
        EXPECT_EQ(raised->source(), alone.source());
        ASSERT_EQ(followed.size(), std::size_t(first));
        for (int i = 0; i < first; ++i) {
            EXPECT_EQ(followed[i].index, i);
            EXPECT_EQ(contents("d/" + name(i)), contents("src/" + name(i))) << i;
        }
        EXPECT_TRUE(temporariesLeft().isEmpty());
    }
}

// A copy that landed but was not followed up (the caller left by a throw) is still known to the
// listings a scope trusts.
TEST_F(CopyQueueFiles, CopiesLeftUnfollowedAreKnownToTheListings) {
    fs::DeferredSync deferred;
    fs::SoleWriter scope;
    std::vector<Followed> followed;
    {
        fs::CopyQueue queue(4);
        askAll(queue, followed);
    }
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(fs::fileExists(win("d\\" + name(i))), QFile::exists(nat("d/" + name(i)))) << i;
}

// The fault loops fault the order that ships: with a replacement hook set, copies still go to the
// workers and the hook runs there, once per copy; a copy it fails is raised as any failed copy is,
// after the copies before it are followed up, and nothing after it is.
TEST_F(CopyQueueFiles, WithAHookSetCopiesStayOnTheWorkersAndAFailureThereIsRaisedInOrder) {
    constexpr int kFailing = 20;
    std::mutex seenMutex;
    std::vector<std::pair<std::thread::id, QString>> seen;
    fs::setReplaceHook([&](const QString&, const QString& target) {
        const std::lock_guard lock(seenMutex);
        seen.emplace_back(std::this_thread::get_id(), target);
        if (target == nat("d/" + name(kFailing))) vb::raise(61);
    });
    const auto restore = qScopeGuard([] { fs::setReplaceHook({}); });
    std::vector<Followed> followed;
    std::optional<vb::VbError> raised;
    std::size_t handedOn = 0;
    {
        fs::DeferredSync deferred;
        fs::SoleWriter scope;
        fs::CopyQueue queue(4);
        try {
            askAll(queue, followed);
            queue.drain();
        } catch (const vb::VbError& error) {
            raised = error;
        }
        handedOn = queue.handedOn();
    }
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->number(), 61);
    EXPECT_GT(handedOn, 0u);
    ASSERT_EQ(followed.size(), std::size_t(kFailing));
    for (int i = 0; i < kFailing; ++i) EXPECT_EQ(followed[i].index, i);
    const auto failing = std::find_if(seen.begin(), seen.end(), [&](const auto& call) {
        return call.second == nat("d/" + name(kFailing));
    });
    ASSERT_NE(failing, seen.end());
    EXPECT_NE(failing->first, std::this_thread::get_id());
    EXPECT_TRUE(temporariesLeft().isEmpty());
}

// With the workers switched off (the one-thread order), every copy is made on the caller's thread, in
// the order asked, its hook called there.
TEST_F(CopyQueueFiles, WithTheWorkersOffEveryCopyIsMadeOnTheCallersThread) {
    std::vector<std::pair<std::thread::id, QString>> seen;
    fs::setReplaceHook([&seen](const QString&, const QString& target) {
        seen.emplace_back(std::this_thread::get_id(), target);
    });
    fs::CopyQueue::setWorkersEnabled(false);
    const auto restore = qScopeGuard([] {
        fs::setReplaceHook({});
        fs::CopyQueue::setWorkersEnabled(true);
    });
    std::vector<Followed> followed;
    fs::DeferredSync deferred;
    fs::SoleWriter scope;
    fs::CopyQueue queue(4);
    askAll(queue, followed);
    queue.drain();
    EXPECT_EQ(queue.handedOn(), 0u);
    ASSERT_EQ(seen.size(), std::size_t(kFiles));
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(seen[i].first, std::this_thread::get_id());
        EXPECT_EQ(seen[i].second, nat("d/" + name(i)));
    }
}

// The folders a scope holds open may be let go while copies wait for a worker (this layer removed a
// file): those copies still land whole.
TEST_F(CopyQueueFiles, CopiesLandWhenTheHeldFoldersAreLetGo) {
    make("d/other.txt");
    std::vector<Followed> followed;
    {
        fs::DeferredSync deferred;
        fs::SoleWriter scope;
        fs::CopyQueue queue(2);
        askAll(queue, followed);
        fs::deleteFile(win("d\\other.txt"));
        queue.drain();
    }
    ASSERT_EQ(followed.size(), std::size_t(kFiles));
    for (int i = 0; i < kFiles; ++i) EXPECT_EQ(contents("d/" + name(i)), contents("src/" + name(i))) << i;
}

// Copies are handed to the workers a few at once: a sync still covers every copy asked for before
// it, also those not handed over yet, without the caller following them up first.
TEST_F(CopyQueueFiles, ASyncMakesTheCopiesAskedForBeforeIt) {
    for (const int asked : {2, 5, 13}) {
        SCOPED_TRACE(asked);
        QDir(nat("d")).removeRecursively();
        SetUp();
        fs::DeferredSync deferred;
        fs::SoleWriter scope;
        fs::CopyQueue queue(4);
        std::vector<int> followed;
        for (int i = 0; i < asked; ++i)
            queue.replaceByCopy(fs::fileStatus(win("src\\" + name(i))), fs::fileStatus(win("d\\" + name(i))),
                                [&followed, i](fs::FileStatus&, fs::FileStatus&) { followed.push_back(i); });
        fs::syncDeferred();
        for (int i = 0; i < asked; ++i) EXPECT_EQ(contents("d/" + name(i)), contents("src/" + name(i))) << i;
        queue.drain();
        EXPECT_EQ(int(followed.size()), asked);
    }
}

// A copy is in flight, from and to any spelling of its paths, from the moment it is asked for until it
// is followed up; a path asked about before its copy is asked for is known by the copy all the same.
TEST_F(CopyQueueFiles, APathIsInFlightInAnyCaseUntilItsCopyIsFollowedUp) {
    const QString names[] = {QStringLiteral("Photo.JPG"), QStringLiteral("Ärger.txt"),
                             QStringLiteral("ＡＢ.html")};
    for (const QString& file : names) make("src/" + file, "bytes");
    fs::DeferredSync deferred;
    fs::SoleWriter scope;
    fs::CopyQueue queue(2);
    // The first copy into a folder is made on the caller's thread; the next ones go to the workers.
    make("src/first.txt");
    queue.replaceByCopy(fs::fileStatus(win("src\\first.txt")), fs::fileStatus(win("d\\first.txt")),
                        [](fs::FileStatus&, fs::FileStatus&) {});
    for (const QString& file : names) {
        SCOPED_TRACE(file.toStdString());
        const QString source = win("src\\" + file);
        const QString target = win("d\\" + file);
        EXPECT_FALSE(queue.inFlight(source));
        EXPECT_FALSE(queue.inFlight(target));
        queue.replaceByCopy(fs::fileStatus(source), fs::fileStatus(target),
                            [](fs::FileStatus&, fs::FileStatus&) {});
        for (const QString& spelling :
             {source, source.toUpper(), source.toLower(), target.toUpper(), target.toLower()})
            EXPECT_TRUE(queue.inFlight(spelling)) << spelling.toStdString();
        EXPECT_FALSE(queue.inFlight(win("src\\other.txt")));
    }
    EXPECT_EQ(queue.handedOn(), std::size(names));
    queue.drain();
    for (const QString& file : names) {
        EXPECT_FALSE(queue.inFlight(win("src\\" + file).toUpper()));
        EXPECT_FALSE(queue.inFlight(win("d\\" + file)));
        EXPECT_EQ(contents("d/" + file), "bytes");
    }
}
