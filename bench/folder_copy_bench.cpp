// The per-file cost of a data-folder copy: 2,000 small files (40 folders of 50) copied into new
// target folders, inside a DeferredSync as a conversion step does, four ways in the same run:
//   one look         a status of the source and of the target, then replaceByCopy (the copy engine)
//   sole writer      the same inside one SoleWriter, as the copy engine holds for a procedure
//   over old copies  the same, each target there already (an older copy, replaced in one step)
//   separate calls   each fact asked on its own: exists, folder, target, copy, time, write bit, time
//                    set by path, sizes (the shape of a copy before the statuses were carried)
//   floor            open, create, copy_file_range, futimens, close on native paths (what cp does)
// and prints the median of each and the ratios to the floor. Usage: folder_copy_bench [FOLDER] [ROUNDS]
#include "BenchSupport.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SoleWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

const int kFolders = 40;
const int kFilesPerFolder = 50;

QString windows(const QString& native) {
    return QStringLiteral("Z:") + QString(native).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString nameOf(int folder, int file) {
    return QStringLiteral("/%1/p%2.jpg").arg(folder).arg(file);
}

void makeSource(const QString& root) {
    for (int f = 0; f < kFolders; ++f) {
        QDir().mkpath(root + QStringLiteral("/src/%1").arg(f));
        for (int i = 0; i < kFilesPerFolder; ++i) {
            QFile file(root + QStringLiteral("/src") + nameOf(f, i));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(2048 + 97 * ((f * kFilesPerFolder + i) % 43), char('a' + i % 26)));
        }
    }
}

using CopyOne = std::function<void(const QString& sourceNative, const QString& targetNative)>;

void oneLook(const QString& source, const QString& target) {
    fs::FileStatus from = fs::fileStatus(windows(source));
    fs::FileStatus to = fs::fileStatus(windows(target));
    if (!from.isFile || !to.folderFound) std::abort();
    fs::replaceByCopy(from, to);
}

void separateCalls(const QString& source, const QString& target) {
    const QString from = windows(source);
    const QString to = windows(target);
    if (!fs::fileExists(from) || !fs::folderExists(to.left(to.lastIndexOf('\\')))) std::abort();
    if (fs::fileExists(to)) std::abort();
    fs::copyFile(from, to, true);
    const QDateTime time = fs::lastWriteTime(from);
    if (fs::fileExists(to) && fs::isReadOnly(to)) fs::setReadOnly(to, false);
    fs::setLastWriteTime(to, time);
    if (fs::fileSize(from) != fs::fileSize(to)) std::abort();
}

void floorCopy(const QString& source, const QString& target) {
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in < 0 || ::fstat(in, &st) != 0) std::abort();
    const int out =
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) std::abort();
    while (::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0) > 0) {
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec, 0}};
    ::futimens(out, times);
    ::close(out);
    ::close(in);
}

// Seconds for one copy of every file into a fresh target folder, or over older copies there.
double copyAll(const QString& root, int round, const CopyOne& copy, bool overOldCopies = false,
               bool soleWriter = false) {
    const QString target = root + QStringLiteral("/dst%1").arg(round);
    for (int f = 0; f < kFolders; ++f) {
        QDir().mkpath(target + QStringLiteral("/%1").arg(f));
        for (int i = 0; overOldCopies && i < kFilesPerFolder; ++i) {
            QFile old(target + nameOf(f, i));
            if (!old.open(QIODevice::WriteOnly) || old.write("old") != 3) std::abort();
        }
    }
    fs::DeferredSync deferred;
    std::optional<fs::SoleWriter> sole;
    if (soleWriter) sole.emplace();
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFolders; ++f)
        for (int i = 0; i < kFilesPerFolder; ++i)
            copy(root + QStringLiteral("/src") + nameOf(f, i), target + nameOf(f, i));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    QDir(target).removeRecursively();
    return elapsed.count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTemporaryDir temporary(bench::scratchTemplate(args, QStringLiteral("folder-copy")));
    const QString root = temporary.path();
    const int rounds = bench::rounds(args, 5);
    makeSource(root);
    std::vector<double> look, sole, over, separate, floor;
    int round = 0;
    for (int r = 0; r < rounds; ++r) {
        look.push_back(copyAll(root, round++, oneLook));
        sole.push_back(copyAll(root, round++, oneLook, false, true));
        over.push_back(copyAll(root, round++, oneLook, true));
        separate.push_back(copyAll(root, round++, separateCalls));
        floor.push_back(copyAll(root, round++, floorCopy));
    }
    const int files = kFolders * kFilesPerFolder;
    const auto line = [&](const char* name, const std::vector<double>& times) {
        std::printf("  %-15s %8.1f ms  (%3.0f us per file, %.2fx the floor)\n", name,
                    bench::median(times) * 1e3, bench::median(times) * 1e6 / files,
                    bench::median(times) / bench::median(floor));
    };
    std::printf("%d files, %d rounds, median\n", files, rounds);
    line("one look", look);
    line("sole writer", sole);
    line("over old copies", over);
    line("separate calls", separate);
    line("floor", floor);
    std::printf("  separate calls / one look: %.2fx\n", bench::median(separate) / bench::median(look));
    std::printf("  one look / sole writer: %.2fx\n", bench::median(look) / bench::median(sole));
    return 0;
}
