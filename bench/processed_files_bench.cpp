// Registers files into a processed-file list (group per folder found by name, entry per path found by
// name, then added) and compares the time per file at two list sizes; then the one-lookup
// FindOrAddNamed that a run uses against the lookup followed by an add, at the larger size; then the
// heap a list holds per file against the heap of the same paths held once as text.
#include "services/cGroupItems.h"

#include <malloc.h>
#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

const int kFilesPerFolder = 50;

// The entry for path in a list's group for folder, when it is new: looked up, then added.
cSubItemPtr findThenAdd(cGroupItems& processed, const QString& folder, const QString& path) {
    cGroupItemPtr group = processed.FindItem(1, folder, 0);
    if (!group) group = processed.Add(QString(), folder);
    if (group->cSubItems().FindItem(1, path, 0)) return nullptr;
    return group->cSubItems().Add(QString(), path);
}

// The same through one lookup each.
cSubItemPtr findOrAdd(cGroupItems& processed, const QString& folder, const QString& path) {
    const auto found = processed.FindOrAddNamed(folder).item->cSubItems().FindOrAddNamed(path);
    return found.added ? found.item : nullptr;
}

QString folderOf(int i) {
    return QStringLiteral("Z:\\srv\\old\\jpeg\\%1").arg(i / kFilesPerFolder);
}

QString pathOf(int i) {
    return folderOf(i) + QStringLiteral("\\IMG%1.JPG").arg(i);
}

qint64 heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Heap bytes per file of a processed-file list of `count` files, looked up once as a run does, and
// of the same paths in a plain list of texts.
std::pair<double, double> bytesPerFile(int count) {
    const qint64 before = heapInUse();
    qint64 list = 0;
    {
        cGroupItems processed;
        for (int i = 0; i < count; ++i) {
            const cSubItemPtr entry = findOrAdd(processed, folderOf(i), pathOf(i));
            entry->setValue(qint64(i) * 17);
            entry->setAction(1);
        }
        list = heapInUse() - before;
    }
    qint64 texts = 0;
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) paths.append(pathOf(i));
        texts = heapInUse() - before;
    }
    return {double(list) / count, double(texts) / count};
}

using Register = cSubItemPtr (*)(cGroupItems&, const QString&, const QString&);

// Seconds per file for registering `count` files into a fresh list.
double secondsPerFile(int count, Register registerFile = findThenAdd) {
    std::vector<std::pair<QString, QString>> files;
    for (int i = 0; i < count; ++i) {
        files.emplace_back(folderOf(i), pathOf(i));
    }
    cGroupItems processed;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const cSubItemPtr entry = registerFile(processed, files[i].first, files[i].second);
        if (!entry) continue;
        entry->setValue(qint64(i) * 17);
        entry->setAction(1);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (processed.Count() != (count + kFilesPerFolder - 1) / kFilesPerFolder) std::abort();
    return elapsed.count() / count;
}

// The best of a few runs: the machine is shared.
double bestSecondsPerFile(int count, Register registerFile = findThenAdd) {
    double best = secondsPerFile(count, registerFile);
    for (int run = 1; run < 3; ++run) best = std::min(best, secondsPerFile(count, registerFile));
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Warmed up at the larger size: the first large list would otherwise alone pay for growing the
    // heap (the pages the process first takes from the system), which the small one, measured in a
    // heap grown by its warm-up, never pays.
    secondsPerFile(100000);
    const double small = bestSecondsPerFile(10000);
    const double large = bestSecondsPerFile(100000);
    std::printf("per file at 10,000:  %.3f us\n", small * 1e6);
    std::printf("per file at 100,000: %.3f us\n", large * 1e6);
    std::printf("ratio: %.2f (goal: under 2)\n", large / small);
    const double oneLookup = bestSecondsPerFile(100000, findOrAdd);
    std::printf("one lookup per file at 100,000: %.3f us, ratio to lookup then add: %.2f (goal: under 1)\n",
                oneLookup * 1e6, oneLookup / large);
    const auto [listBytes, textBytes] = bytesPerFile(100000);
    std::printf(
        "heap per file at 100,000: list %.0f B, the paths as texts %.0f B, ratio %.2f (goal: under 1.5)\n",
        listBytes, textBytes, listBytes / textBytes);
    return large / small < 2.0 && oneLookup < large && listBytes / textBytes < 1.5 ? 0 : 1;
}
