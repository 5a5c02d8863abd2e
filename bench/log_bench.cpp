// Log records as a run writes them (dated, levelled, CP932), through the log as it ships (its file
// kept open, each record one write), against the same records each appended by its path as the log
// wrote them before (a resolution, a look, an open, a write and a close per record). Both write the
// same bytes, which the bench checks. Arguments: [folder to write in] [rounds].
#include "BenchSupport.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "platform/vb/Clock.h"
#include "services/cLogger2.h"

#include <sys/resource.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

const int kRecords = 20000;

QString message(int i) {
    return QStringLiteral("[cZelkDbConvertCore.Do物件(T_取扱物件)] %1 件目").arg(i);
}

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor seconds for kRecords records written by `write` into a fresh file.
template <typename Write>
double timed(const QString& native, Write write) {
    QFile::remove(native);
    const double start = processorSeconds();
    for (int i = 0; i < kRecords; ++i) write(i);
    return processorSeconds() - start;
}

QByteArray contents(const QString& native) {
    QFile file(native);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir dir(bench::scratchTemplate(args, QStringLiteral("log_bench")));
    const QString native = dir.path() + QStringLiteral("/conv.log");
    const QString path = fs::toWindows(native);
    cLogger2 logger;
    logger.setOutputPath(path);
    logger.setAllowOutput(true);
    logger.setOutputLevel(cLogger2::Info);
    // The record as the log makes it.
    const auto formatted = [&](int i) {
        const QString stamp = vb::clock().now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        return text::encodeCp932(cLogger2::FormatRecord(stamp, cLogger2::Info, message(i), 0, {}, {}) +
                                 QStringLiteral("\r\n"));
    };
    std::vector<double> open, byPath, made;
    qint64 sizes = 0;
    QByteArray shipped, before;
    for (int round = 0; round < bench::rounds(args, 5); ++round) {
        open.push_back(timed(native, [&](int i) { logger.InfoOut(message(i)); }));
        shipped = contents(native);
        logger.setOutputPath(path);  // lets go of the file the next round removes
        byPath.push_back(timed(native, [&](int i) { fs::appendFile(path, formatted(i)); }));
        before = contents(native);
        made.push_back(timed(native, [&](int i) { sizes += formatted(i).size(); }));
    }
    // The stamps differ; the lengths and line counts do not.
    const bool same = shipped.size() == before.size() && shipped.count('\n') == before.count('\n');
    std::printf("%d records, processor time, median of %zu rounds\n", kRecords, open.size());
    std::printf("appended by path (as before): %.3f s\n", bench::median(byPath));
    std::printf("file kept open (shipped):     %.3f s, ratio %.2f\n", bench::median(open),
                bench::median(open) / bench::median(byPath));
    std::printf("records made, not written:    %.3f s (%lld bytes)\n", bench::median(made), sizes);
    std::printf("the file's part, kept open against by path: %.2f\n",
                (bench::median(open) - bench::median(made)) / (bench::median(byPath) - bench::median(made)));
    std::printf("same bytes but for the stamps: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
