// Row reports through the real progress window, offscreen: a table-copy loop (one prepared SQLite insert
// per row) reports each row as the database conversion does, with the window bound as the wizard binds
// it. The baseline is the same loop with no display bound; the ratio is what the display costs. For
// reference, the same window with a display interval of 0 shows every row.
// Then the ends of steps, as a run's keys end them (a table begun, reported and ended, then a primary
// step, which paints the window at once): the fill panels as the window draws them, against the same
// panels drawn by the default style in the same run.
#include "BenchSupport.h"
#include "app/IAbortable.h"
#include "app/fConvertProcessEx.h"
#include "platform/vb/Pace.h"
#include "services/cProcessProgress.h"
#include "widgets/QtMessageBox.h"

#include <sqlite3.h>

#include <QApplication>
#include <QProgressBar>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kRows = 300000;
const int kRowsPerTable = 30000;
const int kRepetitions = 5;
const int kSteps = 100;
const int kRowsPerStep = 50;

class Owner : public QWidget, public IAbortable {
public:
    void Abort() override {}
};

// The detail text of a row, as the database conversion writes it.
QString countText(qint32 total, qint32 done) {
    return QLatin1Char('[') + QString::number(total) + QStringLiteral(" 件中 ") + QString::number(done) +
           QStringLiteral(" 件まで処理完了]");
}

void check(int rc, sqlite3* db) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return;
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(2);
}

// Seconds for kRows rows in tables of kRowsPerTable, reporting to `progress` when there is one.
double runLoop(cProcessProgress* progress) {
    sqlite3* db = nullptr;
    check(sqlite3_open(":memory:", &db), db);
    check(sqlite3_exec(db, "CREATE TABLE t(a INTEGER, b TEXT, c REAL)", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?)", -1, &insert, nullptr), db);
    const auto start = std::chrono::steady_clock::now();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    for (int table = 0; table < kRows / kRowsPerTable; ++table) {
        if (progress) progress->BeginSecondary(0, QStringLiteral("T_表%1").arg(table));
        for (qint32 done = 1; done <= kRowsPerTable; ++done) {
            sqlite3_bind_int(insert, 1, done);
            sqlite3_bind_text(insert, 2, "物件名", -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, done * 0.5);
            check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
            if (!progress) continue;
            progress->SetSecondaryDescription([done] { return countText(kRowsPerTable, done); });
            progress->UpdateSecondary(cProcessProgress::Percent(done, kRowsPerTable), QString());
        }
        if (progress) progress->EndSecondary();
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return elapsed.count();
}

// Seconds for kSteps steps of kRowsPerStep rows each, as the driver reports the end of each key.
double runSteps(cProcessProgress& progress) {
    progress.setPrimaryMaximum(kSteps);
    progress.BeginPrimary(QStringLiteral("マスタデータをコンバートしています..."));
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < kSteps; ++step) {
        progress.BeginSecondary(0, QStringLiteral("T_表%1").arg(step));
        for (qint32 done = 1; done <= kRowsPerStep; ++done) {
            progress.SetSecondaryDescription([done] { return countText(kRowsPerStep, done); });
            progress.UpdateSecondary(cProcessProgress::Percent(done, kRowsPerStep), QString());
        }
        progress.EndSecondary();
        progress.StepPrimary();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtMessageBox::install();
    Owner owner;
    owner.resize(400, 300);
    owner.show();
    fConvertProcessEx window;
    window.ShowProgress(&owner, &owner);
    std::shared_ptr<cProcessProgress> progress = window.BindReporter();
    progress->setPrimaryMaximum(1);
    progress->BeginPrimary(QStringLiteral("マスタデータをコンバートしています..."));

    runLoop(nullptr);  // warm up
    std::vector<double> bare, shown, everyRow;
    for (int i = 0; i < kRepetitions; ++i) {
        bare.push_back(runLoop(nullptr));
        shown.push_back(runLoop(progress.get()));
        progress->setDisplayInterval(0);
        everyRow.push_back(runLoop(progress.get()));
        progress->setDisplayInterval(vb::Pace::kHumanInterval);
    }
    const double baseline = bench::median(bare);
    std::printf("%d rows, median of %d\n", kRows, kRepetitions);
    std::printf("no display bound:                %.3f s\n", baseline);
    const auto print = [baseline](const char* what, const std::vector<double>& times) {
        std::printf("%s %.3f s (spread %.3f..%.3f), ratio %.2f\n", what, bench::median(times),
                    *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), bench::median(times) / baseline);
    };
    print("progress window:                ", shown);
    print("progress window, every row shown:", everyRow);

    // The same window with its fill panels drawn by the default style: the baseline of the steps.
    const QList<QProgressBar*> bars = window.findChildren<QProgressBar*>();
    const auto styled = [&](const QStringList& sheets) {
        for (qsizetype i = 0; i < bars.size(); ++i) bars[i]->setStyleSheet(sheets.at(i));
        QCoreApplication::processEvents();
    };
    QStringList own;
    for (QProgressBar* bar : bars) own.append(bar->styleSheet());
    const QStringList none(bars.size(), QString());
    runSteps(*progress);  // warm up
    std::vector<double> defaultStyle, ownStyle;
    for (int i = 0; i < kRepetitions; ++i) {
        styled(none);
        defaultStyle.push_back(runSteps(*progress));
        styled(own);
        ownStyle.push_back(runSteps(*progress));
    }
    const double perStep = bench::median(defaultStyle) / kSteps * 1000.0;
    std::printf("%d steps of %d rows, median of %d\n", kSteps, kRowsPerStep, kRepetitions);
    std::printf("fill panels in the default style:  %.3f ms a step\n", perStep);
    std::printf("fill panels as the window draws them: %.3f ms a step, ratio %.2f\n",
                bench::median(ownStyle) / kSteps * 1000.0,
                bench::median(ownStyle) / bench::median(defaultStyle));
    return 0;
}
