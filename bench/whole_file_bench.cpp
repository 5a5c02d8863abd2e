// Two ways of making a copy appear under its name only when whole, against a plain create (which a
// kill can leave half written), on the disk of the folder given: FILES small files copied into one
// new folder, by one thread and by two (as the copy workers do), each way in turn per round:
//   unnamed        O_TMPFILE in the folder, copy_file_range, futimens, linkat by descriptor, close
//   named temp     a temporary name in the folder (O_CREAT|O_EXCL), the same copy and time,
//                  renameat2(RENAME_NOREPLACE) to its name, close
//   plain create   O_CREAT|O_EXCL under its name, copy, futimens, close (what cp does)
// Prints the median wall and processor time (user + system) per file and the ratios to the plain
// create. Usage: whole_file_bench [FOLDER] [ROUNDS] [FILES]
#include "BenchSupport.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

using MakeOne = std::function<void(int source, int folder, const QByteArray& name, int index)>;

void copyAndTime(int source, int out) {
    while (::copy_file_range(source, nullptr, out, nullptr, size_t(1) << 30, 0) > 0) {
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1'500'000'000, 0}};
    if (::futimens(out, times) != 0) std::abort();
}

void unnamed(int source, int folder, const QByteArray& name, int) {
    const int out = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (out < 0) std::abort();
    copyAndTime(source, out);
    if (::linkat(out, "", folder, name.constData(), AT_EMPTY_PATH) != 0) std::abort();
    ::close(out);
}

void namedTemporary(int source, int folder, const QByteArray& name, int index) {
    const QByteArray temporary = ".vmr~" + QByteArray::number(index, 36).rightJustified(6, '0');
    const int out = ::openat(folder, temporary.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (out < 0) std::abort();
    copyAndTime(source, out);
    if (::renameat2(folder, temporary.constData(), folder, name.constData(), RENAME_NOREPLACE) != 0)
        std::abort();
    ::close(out);
}

void plainCreate(int source, int folder, const QByteArray& name, int) {
    const int out = ::openat(folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (out < 0) std::abort();
    copyAndTime(source, out);
    ::close(out);
}

double processorSeconds() {
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct Times {
    double wall = 0;
    double processor = 0;
};

// Every source copied into a new folder by threads threads taking every threads-th file.
Times makeAll(const QString& root, int round, int files, int threads, const MakeOne& make) {
    const QString target = root + QStringLiteral("/dst%1").arg(round);
    QDir().mkpath(target);
    const int folder = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int sources =
        ::open(QFile::encodeName(root + "/src").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const double processor = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto work = [&](int first) {
        for (int i = first; i < files; i += threads) {
            const QByteArray name = QByteArray::number(i) + "p4.jpg";
            const int source = ::openat(sources, name.constData(), O_RDONLY | O_CLOEXEC);
            if (source < 0) std::abort();
            make(source, folder, name, i);
            ::close(source);
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back(work, t);
    for (std::thread& worker : workers) worker.join();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const Times times{elapsed.count(), processorSeconds() - processor};
    ::close(sources);
    ::close(folder);
    QDir(target).removeRecursively();
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTemporaryDir temporary(bench::scratchTemplate(args, QStringLiteral("whole-file")));
    const QString root = temporary.path();
    const int rounds = bench::rounds(args, 5);
    const int files = args.size() > 3 ? args[3].toInt() : 5000;
    QDir().mkpath(root + "/src");
    for (int i = 0; i < files; ++i) {
        QFile file(root + QStringLiteral("/src/%1p4.jpg").arg(i));
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        file.write(QByteArray(100 + 37 * (i % 13), char('a' + i % 26)));
    }
    struct Way {
        const char* name;
        MakeOne make;
    };
    const Way ways[] = {{"unnamed", unnamed}, {"named temp", namedTemporary}, {"plain create", plainCreate}};
    std::printf("%d files into one folder, %d rounds, median per file\n", files, rounds);
    int round = 0;
    for (const int threads : {1, 2}) {
        std::vector<std::vector<double>> wall(std::size(ways)), processor(std::size(ways));
        for (int r = 0; r < rounds; ++r)
            for (std::size_t w = 0; w < std::size(ways); ++w) {
                const Times times = makeAll(root, round++, files, threads, ways[w].make);
                wall[w].push_back(times.wall);
                processor[w].push_back(times.processor);
            }
        const std::size_t plain = std::size(ways) - 1;
        for (std::size_t w = 0; w < std::size(ways); ++w)
            std::printf("  %d thread%s  %-13s wall %5.1f us (%.2fx)  processor %5.1f us (%.2fx)\n", threads,
                        threads > 1 ? "s" : " ", ways[w].name, bench::median(wall[w]) * 1e6 / files,
                        bench::median(wall[w]) / bench::median(wall[plain]),
                        bench::median(processor[w]) * 1e6 / files,
                        bench::median(processor[w]) / bench::median(processor[plain]));
    }
    return 0;
}
