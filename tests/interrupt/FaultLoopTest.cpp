// A conversion in which one operation fails, at every kind of operation and in every stage. The
// child counts every operation the fault seams report (rows and statements written, commits, the
// timer's commits, files replaced, settings files written, backup copies, syncs) and fails the N-th:
// once (transient) or from there on (persistent). For each N the test checks that
//   1. the run does not end done, and an error page names the failing procedure and the backups;
//   2. the old installation is unchanged;
//   3. the new databases pass the integrity check and the backups hold them as before the run;
//   4. with the fault lifted, a rerun as the wizard proposes it leaves what the reference run left.
// The suite takes one N per kind of operation and stage (at a seeded offset among them), so every
// kind and stage is reached, in the order the program ships (new rows written in place, the copy workers on);
// every second of those the one-thread run offers is failed in that order too. The counts reached in
// each order are printed. A closing pass (run after a stage's
// keys, recording its own failures) counts as a stage of its own.
//
// The timer's commits fall where the clock puts them. A second suite takes the clock out: the timer's
// commit goes off right after the last row each procedure writes, where a batch left to the timer
// is lost with no caller to tell, in every stage and closing pass; it fails those alone.
//
// Environment:
//   VMR_FAULT_SWEEP=K   every K-th operation as well (1: every one), from a seeded offset
//   VMR_FAULT_KINDS=LS  only operations of these kinds (the letters of kKinds), e.g. CT for commits
//   VMR_FAULT_AT=K:N,.. only these: the N-th operation of kind K each (a failure's --fault repeated)
//   VMR_FAULT_SEED=K    the offsets' seed (default 1)
// and the pair's VMR_INTERRUPT_SEED and VMR_INTERRUPT_SCALE.
#include "tests/interrupt/InterruptFixture.h"

#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <iostream>
#include <set>
#include <utility>

namespace {

const QMap<char, QString> kKinds = {
    {'W', QStringLiteral("row write")},      {'C', QStringLiteral("commit")},
    {'T', QStringLiteral("timer commit")},   {'F', QStringLiteral("file replacement")},
    {'I', QStringLiteral("settings write")}, {'B', QStringLiteral("backup copy")},
    {'S', QStringLiteral("sync")},
};

// The passes after a stage's keys that only record their own failures.
const QStringList kClosingPasses = {QStringLiteral("Change_緯度経度"), QStringLiteral("Change_画像マスタ"),
                                    QStringLiteral("PhotoMastEggDataCheck"),
                                    QStringLiteral("BukkenMastDataCheck")};

QString stageOf(const RunTrace::Event& event) {
    if (event.stage.isEmpty()) return QStringLiteral("(before the stages)");
    const QString step = event.procedure.section(QLatin1Char('.'), -1).section(QLatin1Char('('), 0, 0);
    return kClosingPasses.contains(step) ? event.stage + QStringLiteral(" closing pass") : event.stage;
}

QString groupOf(const RunTrace::Event& event) {
    return kKinds.value(event.kind, QString(QLatin1Char(event.kind))) + QStringLiteral(" / ") +
           stageOf(event);
}

class FaultLoopTest : public InterruptFixture {
protected:
    void SetUp() override { ASSERT_TRUE(setUpFailure_.isEmpty()) << setUpFailure_.toStdString(); }

    // The operations to fail: one of each kind and stage at a seeded place among them (by its
    // number among its kind's), and with VMR_FAULT_SWEEP every K-th of all from a seeded offset;
    // only those of the kinds given, when given.
    static std::set<std::pair<qint64, char>> chosen(const RunTrace& trace, const QByteArray& kinds) {
        if (qEnvironmentVariableIsSet("VMR_FAULT_AT")) {
            std::set<std::pair<qint64, char>> points;
            for (const QString& point : qEnvironmentVariable("VMR_FAULT_AT").split(QLatin1Char(',')))
                points.insert({point.section(QLatin1Char(':'), 1).toLongLong(), point.at(0).toLatin1()});
            return points;
        }
        QRandomGenerator random(quint32(environmentNumber("VMR_FAULT_SEED", 1)));
        QMap<QString, QList<qint64>> groups;
        QHash<char, qint64> ofKind;
        for (const RunTrace::Event& event : trace.events()) groups[groupOf(event)] << ++ofKind[event.kind];
        std::set<std::pair<qint64, char>> points;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            const char kind = kKinds.key(it.key().section(QStringLiteral(" / "), 0, 0));
            points.insert({it.value().at(random.bounded(int(it.value().size()))), kind});
        }
        // The sweep: over all operations, or over those of the kinds asked for, each kind by itself.
        const qint64 stride = environmentNumber("VMR_FAULT_SWEEP", 0);
        // Without a stride there is no sweep, and no offset to draw (a bound of 0 is not allowed).
        const auto sweep = [&](char kind, qint64 count) {
            if (stride <= 0) return;
            for (qint64 n = 1 + random.bounded(int(stride)); n <= count; n += stride)
                points.insert({n, kind});
        };
        if (kinds.isEmpty()) {
            sweep(0, trace.events().size());
            return points;
        }
        std::erase_if(points, [&](const auto& point) { return !kinds.contains(point.second); });
        for (const char kind : kinds) sweep(kind, ofKind.value(kind));
        return points;
    }

    // The run with the N-th operation failing (of the kind, given one), then the checks; the group
    // of the operation that failed, or nothing when the run never reached it.
    static QString failAt(const QString& mode, qint64 n, char kind, const QStringList& order) {
        resetNewInstallation();
        const QString faults = root_->native() + QStringLiteral("/run.faults");
        QString fault = mode + QLatin1Char(':') + QString::number(n);
        if (kind) fault += QStringLiteral(":") + QLatin1Char(kind);
        const ChildRun run = runChild(
            QString(), 0, QString(), true,
            QStringList{QStringLiteral("--fault"), fault, QStringLiteral("--faults"), faults} + order);
        const QString said = QStringLiteral("seed %1 scale %2 --fault %3 %4")
                                 .arg(seed())
                                 .arg(scale())
                                 .arg(fault, order.join(QLatin1Char(' ')));
        EXPECT_TRUE(run.exited && run.exitCode == 0) << said.toStdString() << "\n"
                                                     << run.describe().toStdString();
        const RunTrace trace = RunTrace::read(faults, logFile(), "");
        const auto& events = trace.events();
        qint64 seen = 0;
        const auto at = std::find_if(events.cbegin(), events.cend(), [&](const RunTrace::Event& e) {
            return (kind == 0 || e.kind == kind) && ++seen == n;
        });
        if (at == events.cend()) return QString();
        const RunTrace::Event& failed = *at;
        n = failed.number;
        const QString where = said + QStringLiteral(" (") + groupOf(failed) + QStringLiteral(" / ") +
                              failed.procedure + QStringLiteral(" / ") + failed.target + QLatin1Char(')');
        SCOPED_TRACE(where.toStdString());
        int backups = 0;
        for (qsizetype i = 0; i < n - 1; ++i) backups += events[i].kind == 'B';

        // A run whose work is all done may fail only to stamp the installation converted (it says so,
        // and the next run is a first conversion again), or to keep the folder chosen in conv.ini's
        // history as the wizard closes, after the result: the file's replacement, or the sync of its
        // temporary file or of its folder (the new installation's, where nothing else is synced).
        const QFileInfo target(failed.target);
        const bool afterTheResult =
            failed.target.endsWith(QStringLiteral("/conv.ini")) ||
            (failed.kind == 'S' && (failed.target == newNative() || target.path() == newNative()));
        if (run.resultState == 0 && !afterTheResult) {
            EXPECT_TRUE(run.resultText.contains(QStringLiteral("コンバート済みの印を書き込めなかったため")))
                << run.describe().toStdString();
        }
        // Failing before the conversion begins, it says why and converts nothing.
        const bool notStarted = run.resultText.contains(QStringLiteral("コンバートを開始しません。"));
        if (run.resultState == 2 && !notStarted) {
            EXPECT_TRUE(run.resultText.contains(QStringLiteral("  処理：["))) << run.describe().toStdString();
            EXPECT_TRUE(run.resultText.contains(
                backups >= 2 ? QStringLiteral("次のバックアップファイルを元のファイルに戻してください。")
                             : QStringLiteral("バックアップ")))
                << run.describe().toStdString();
        }
        EXPECT_EQ(lines(oldInstallationChanges()), "");
        EXPECT_EQ(lines(restorabilityFaults(backups >= 2 ? 2 : 0)), "");

        const ChildRun rerun = runChild(QString(), 0, QString(), false);
        EXPECT_TRUE(rerun.exited && rerun.exitCode == 0) << "rerun\n" << rerun.describe().toStdString();
        EXPECT_EQ(rerun.resultState, referenceRun_.resultState) << "rerun\n"
                                                                << rerun.describe().toStdString();
        EXPECT_EQ(lines(oldInstallationChanges()), "") << "after the rerun";
        EXPECT_EQ(lines(differencesFromReference()), "") << "after the rerun";
        return groupOf(failed);
    }

    static QMap<QString, int> groupCounts(const RunTrace& trace) {
        QMap<QString, int> counts;
        for (const RunTrace::Event& event : trace.events()) ++counts[groupOf(event)];
        return counts;
    }

    // Per group, the counts of the program's order and of the one-thread order.
    static void printCounts(const char* title, const QMap<QString, int>& shipped,
                            const QMap<QString, int>& oneThread) {
        QStringList groups = shipped.keys() + oneThread.keys();
        groups.removeDuplicates();
        groups.sort();
        std::cout << title << " (as shipped / one thread)\n";
        for (const QString& group : std::as_const(groups))
            std::cout << "  " << group.toStdString() << ": " << shipped.value(group) << " / "
                      << oneThread.value(group) << "\n";
        std::cout << std::flush;
    }

    // Fails each point in the order given; the groups failed, and how many runs ended before theirs.
    static QMap<QString, int> failEach(const QString& mode, const std::set<std::pair<qint64, char>>& points,
                                       const QStringList& order, int stride, int& missed) {
        QMap<QString, int> failed;
        int place = 0;
        for (const auto& [n, kind] : points) {
            if (place++ % stride != 0) continue;
            std::cout << mode.toStdString() << " fault at " << n << (kind ? " " : "") << (kind ? kind : ' ')
                      << (order.isEmpty() ? "" : " one thread") << std::endl;
            const QString group = failAt(mode, n, kind, order);
            if (group.isEmpty())
                ++missed;
            else
                ++failed[group];
            if (HasFatalFailure()) break;
        }
        return failed;
    }

    // The kinds to fail: those VMR_FAULT_KINDS names, or these (none: all). Every point chosen is
    // failed as the program ships; those chosen from the one-thread run at kOneThreadStride too.
    void loop(const QString& mode, const QByteArray& ownKinds = QByteArray()) {
        const QByteArray kinds =
            qEnvironmentVariableIsSet("VMR_FAULT_KINDS") ? qgetenv("VMR_FAULT_KINDS") : ownKinds;
        const QMap<QString, int> reached = groupCounts(faultPoints_);
        printCounts("fault points of the reference runs, by operation and stage", reached,
                    groupCounts(oneThreadFaultPoints_));
        ASSERT_FALSE(reached.isEmpty());
        int missed = 0;
        const QMap<QString, int> failed = failEach(mode, chosen(faultPoints_, kinds), {}, 1, missed);
        if (HasFatalFailure()) return;
        int missedOneThread = 0;
        const QMap<QString, int> failedOneThread = failEach(mode, chosen(oneThreadFaultPoints_, kinds),
                                                            kOneThread, kOneThreadStride, missedOneThread);
        if (HasFatalFailure()) return;
        printCounts(qPrintable(mode + QStringLiteral(" faults, by operation and stage")), failed,
                    failedOneThread);
        std::cout << "  runs that ended before their fault: " << missed << " / " << missedOneThread
                  << std::endl;
        if (qEnvironmentVariableIsSet("VMR_FAULT_KINDS") || qEnvironmentVariableIsSet("VMR_FAULT_AT")) return;
        if (!ownKinds.isEmpty()) {
            // Placed by the run itself, the suite's kinds failed in every stage they were reached in.
            for (auto it = reached.cbegin(); it != reached.cend(); ++it) {
                const char kind = kKinds.key(it.key().section(QStringLiteral(" / "), 0, 0));
                if (!ownKinds.contains(kind)) continue;
                EXPECT_TRUE(failed.contains(it.key())) << it.key().toStdString() << " never failed";
            }
            return;
        }
        for (auto it = kKinds.cbegin(); it != kKinds.cend(); ++it) {
            // The timer's commits fall where the clock puts them: a run may finish before the
            // one the reference reached, so they need not have failed.
            if (it.key() == 'T') continue;
            const QString& kind = it.value();
            const bool any = std::any_of(failed.keyBegin(), failed.keyEnd(), [&](const QString& group) {
                return group.startsWith(kind + " / ");
            });
            const bool offered = std::any_of(reached.keyBegin(), reached.keyEnd(), [&](const QString& group) {
                return group.startsWith(kind + " / ");
            });
            EXPECT_EQ(any, offered) << kind.toStdString() << " never failed";
        }
    }
};

TEST_F(FaultLoopTest, AnOperationThatFailsOnceLosesNothingAndARerunConverges) {
    loop(QStringLiteral("transient"));
}

TEST_F(FaultLoopTest, AnOperationThatKeepsFailingLosesNothingAndARerunConverges) {
    loop(QStringLiteral("persistent"));
}

// The timer's commits placed by the run instead of the clock: right after the last row of each
// procedure, so that one falls in every stage and closing pass, the same in every run.
class TimerFaultLoopTest : public FaultLoopTest {
protected:
    static void SetUpTestSuite() {
        InterruptFixture::SetUpTestSuite();
        if (!setUpFailure_.isEmpty()) return;
        QList<RunTrace::Event> written;
        for (const RunTrace::Event& event : reference_.events())
            if (event.kind == 'R') written << event;
        QStringList rows;
        for (qsizetype i = 0; i < written.size(); ++i) {
            const bool last = i + 1 == written.size() || written[i + 1].procedure != written[i].procedure ||
                              written[i + 1].stage != written[i].stage;
            if (last) rows << QString::number(written[i].number);
        }
        childOptions_ = {QStringLiteral("--timer-commit-after"), rows.join(QLatin1Char(','))};
        // The reference's fault points again, with the timer so placed; the run converts the same.
        resetNewInstallation();
        const QString faultsFile = root_->native() + QStringLiteral("/timer.faults");
        const ChildRun run =
            runChild(QString(), 0, QString(), true, {QStringLiteral("--faults"), faultsFile});
        if (!run.exited || run.exitCode != 0 || run.resultState != referenceRun_.resultState) {
            setUpFailure_ =
                QStringLiteral("the reference run with the timer placed failed: ") + run.describe();
            return;
        }
        if (const QStringList differences = differencesFromReference(); !differences.isEmpty()) {
            setUpFailure_ =
                QStringLiteral("the timer placed changed the run:\n") + differences.join(QLatin1Char('\n'));
            return;
        }
        faultPoints_ = RunTrace::read(faultsFile, logFile(), "");
        oneThreadFaultPoints_ = faultPointsOf(kOneThread, QStringLiteral("timer-one-thread"), setUpFailure_);
    }
    static void TearDownTestSuite() {
        childOptions_.clear();
        InterruptFixture::TearDownTestSuite();
    }
};

TEST_F(TimerFaultLoopTest, ATimerCommitThatFailsOnceLosesNothingAndARerunConverges) {
    loop(QStringLiteral("transient"), "T");
}

TEST_F(TimerFaultLoopTest, ATimerCommitThatKeepsFailingLosesNothingAndARerunConverges) {
    loop(QStringLiteral("persistent"), "T");
}

}  // namespace
