// Registers files into a processed-file list the way a run does (group per folder found by name,
// entry per path found by name, then added) and compares the time per file at two list sizes.
#include "services/cGroupItems.h"

#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <cstdio>

namespace {

const int kFilesPerFolder = 50;

// Seconds per file for registering `count` files into a fresh list, each looked up before it is added.
double secondsPerFile(int count) {
    cGroupItems processed;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("Z:\\srv\\old\\Photo\\%1").arg(i / kFilesPerFolder);
        const QString path = folder + QStringLiteral("\\IMG%1.JPG").arg(i);
        cGroupItemPtr group = processed.FindItem(1, folder, 0);
        if (!group) group = processed.Add(QString(), folder);
        if (group->cSubItems().FindItem(1, path, 0)) continue;
        cSubItemPtr entry = group->cSubItems().Add(QString(), path);
        entry->setValue(qint64(i) * 17);
        entry->setAction(1);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (processed.Count() != (count + kFilesPerFolder - 1) / kFilesPerFolder) std::abort();
    return elapsed.count() / count;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    secondsPerFile(10000);  // warm up
    const double small = secondsPerFile(10000);
    const double large = secondsPerFile(100000);
    std::printf("per file at 10,000:  %.3f us\n", small * 1e6);
    std::printf("per file at 100,000: %.3f us\n", large * 1e6);
    std::printf("ratio: %.2f (goal: under 2)\n", large / small);
    return large / small < 2.0 ? 0 : 1;
}
