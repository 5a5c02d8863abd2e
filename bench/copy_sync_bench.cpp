// Copies 2,000 small files through the file layer (the shape of a data folder a conversion copies:
// 40 folders of 50 files of 2 to 6 KB) three ways, in the same run, several rounds:
//   synced each    every copy synced with its folder before the next (outside a DeferredSync)
//   synced once    inside a DeferredSync, one syncfs at the end (what a conversion step does now)
//   not synced     plain copies left to the page cache, the floor
// and prints the median time of each and the ratios. Usage: copy_sync_bench [FOLDER] [ROUNDS]
#include "BenchSupport.h"
#include "platform/fs/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int kFolders = 40;
const int kFilesPerFolder = 50;

QString windows(const QString& native) {
    return QStringLiteral("Z:") + QString(native).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void makeSource(const QString& root) {
    for (int f = 0; f < kFolders; ++f) {
        QDir().mkpath(root + QStringLiteral("/src/%1").arg(f));
        for (int i = 0; i < kFilesPerFolder; ++i) {
            QFile file(root + QStringLiteral("/src/%1/p%2.jpg").arg(f).arg(i));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(2048 + 97 * ((f * kFilesPerFolder + i) % 43), char('a' + i % 26)));
        }
    }
}

// Seconds for one copy of every file into a fresh target folder.
double copyAll(const QString& root, int round, const std::function<void()>& before,
               const std::function<void()>& after) {
    const QString target = root + QStringLiteral("/dst%1").arg(round);
    for (int f = 0; f < kFolders; ++f) QDir().mkpath(target + QStringLiteral("/%1").arg(f));
    ::sync();  // start each round from a clean page cache
    const auto start = std::chrono::steady_clock::now();
    before();
    for (int f = 0; f < kFolders; ++f)
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const QString name = QStringLiteral("/%1/p%2.jpg").arg(f).arg(i);
            fs::copyFile(windows(root + QStringLiteral("/src") + name), windows(target + name), true);
        }
    after();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    QDir(target).removeRecursively();
    return elapsed.count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTemporaryDir temporary(bench::scratchTemplate(args, QStringLiteral("copy-sync")));
    const QString root = temporary.path();
    const int rounds = bench::rounds(args, 5);
    makeSource(root);
    std::unique_ptr<fs::DeferredSync> deferred;
    std::vector<double> each, once, none;
    int round = 0;
    for (int r = 0; r < rounds; ++r) {
        each.push_back(copyAll(
            root, round++, [] {}, [] {}));
        once.push_back(copyAll(
            root, round++, [&] { deferred = std::make_unique<fs::DeferredSync>(); },
            [&] {
                fs::syncDeferred();
                deferred.reset();
            }));
        // The floor: a DeferredSync whose sync never comes within the timing.
        none.push_back(copyAll(
            root, round++, [&] { deferred = std::make_unique<fs::DeferredSync>(); }, [] {}));
        deferred.reset();
    }
    const int files = kFolders * kFilesPerFolder;
    std::printf("%d files, %d rounds, median\n", files, rounds);
    std::printf("  synced each:  %8.1f ms  (%.2f ms per file)\n", bench::median(each) * 1e3,
                bench::median(each) * 1e3 / files);
    std::printf("  synced once:  %8.1f ms  (%.2f ms per file)\n", bench::median(once) * 1e3,
                bench::median(once) * 1e3 / files);
    std::printf("  not synced:   %8.1f ms  (%.2f ms per file)\n", bench::median(none) * 1e3,
                bench::median(none) * 1e3 / files);
    std::printf("  synced each / synced once: %.1fx; synced once / not synced: %.2fx\n",
                bench::median(each) / bench::median(once), bench::median(once) / bench::median(none));
    return 0;
}
