// Reads numbers the way a conversion reads its cells: Val over a mix of texts as they stand in old
// tables, and ColumnReader::number over typical cells (numbers, texts, Null, Yes/No). Each is timed
// against the regular-expression reading it replaced, in the same run; the sums must agree.
#include "dbconv/ColumnReader.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "tests/platform/vb/ReferenceVal.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Timed pairs per comparison; an odd number, so the sorted ratios have a true middle one.
const int kRepetitions = 5;
// Passes over the items within one timing: 40 over 2000 items make 80,000 calls.
const int kRounds = 40;

// The seed is fixed, so each run draws the same texts in the same order. The divisor follows the
// size of the mix, so adding a text needs no other change, though it alters the whole draw.
std::vector<QString> texts() {
    const char* mix[] = {"12",     "120000", "0",    "1,234",      " 1 2.5x", "45.67", "-3",
                         "5万",    "",       "abc",  "2024/01/05", "0012",    "3.5e2", "&H1F",
                         "１２",   "８万円", "  7 ", "1D2",        "3LDK",    "-0.25", "99999999",
                         "12.5㎡", "0.0001", "+4",   "徒歩5分",    "2",       "36.41", "6"};
    std::vector<QString> out;
    std::mt19937 random(20);
    for (int i = 0; i < 2000; ++i) {
        const char* t = mix[random() % std::size(mix)];
        out.push_back(QString::fromUtf8(t));
    }
    return out;
}

// Two of the eight cases give an int, so about a quarter of the cells are ints and about an eighth
// fall to each other case.
std::vector<QVariant> cells() {
    std::vector<QVariant> out;
    std::mt19937 random(21);
    for (int i = 0; i < 2000; ++i) {
        switch (random() % 8) {
            case 0:
            case 1:
                out.emplace_back(int(random() % 200000));  // codes, counts, prices in yen
                break;
            case 2:
                out.emplace_back(double(random() % 100000) / 100.0);  // areas, rents in ten thousands
                break;
            case 3:
                out.emplace_back(double(random() % 1000) * 1000.0);
                break;
            case 4:
                out.emplace_back(QString::number(random() % 5000));  // numbers kept in text columns
                break;
            case 5:
                out.emplace_back(vb::Null());
                break;
            case 6:
                out.emplace_back(bool(random() % 2));
                break;
            default:
                // A float such as 12.3f widens to about 12.30000019 as a double, not to 12.3. Both
                // readings must treat it alike or the sums in compare differ.
                out.emplace_back(float(random() % 1000) / 10.0f);
                break;
        }
    }
    return out;
}

// Adds to sum without clearing it, so the caller passes one that starts at 0. The items must not
// be empty, since their number is part of the divisor. With 80,000 calls, 8 ms comes to 100 ns per
// item.
template <typename Items, typename Read>
double secondsPerItem(const Items& items, Read read, double& sum) {
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round)
        for (const auto& item : items) sum += read(item);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (double(kRounds) * double(items.size()));
}

// Times both readings back to back in each repetition and takes the ratio of that pair, so a slow
// spell of the machine tends to weigh on both sides.
template <typename Items, typename Read, typename Reference>
void compare(const char* what, const Items& items, Read read, Reference reference) {
    std::vector<double> ratios;
    double fast = 0, slow = 0;
    for (int r = 0; r < kRepetitions; ++r) {
        double sumNew = 0, sumOld = 0;
        const double now = secondsPerItem(items, read, sumNew);
        const double before = secondsPerItem(items, reference, sumOld);
        // Exact comparison works here because both sums add the same items in the same order:
        // equal readings give equal doubles. A difference ends the program with code 2 before any
        // timing is printed.
        if (sumNew != sumOld) {
            std::printf("%s: the sums differ (%.17g, %.17g)\n", what, sumNew, sumOld);
            std::exit(2);
        }
        // Overwritten each time, so the nanoseconds printed are those of the last repetition,
        // while the speed-up is the median of all; the two need not divide out exactly.
        fast = now;
        slow = before;
        // Above 1 means the present reading is faster: 200 ns before and 50 ns now give 4.
        ratios.push_back(before / now);
    }
    // Sorting puts the median at index 2 of 5 and the lowest and highest ratios at the ends.
    std::sort(ratios.begin(), ratios.end());
    std::printf("%-24s regex %.1f ns, now %.1f ns per call; speed-up median %.1fx (%.1f-%.1f)\n", what,
                slow * 1e9, fast * 1e9, ratios[ratios.size() / 2], ratios.front(), ratios.back());
}

}  // namespace

// Returns 0 whatever the speed-up; only differing sums make the run fail.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<QString> t = texts();
    const std::vector<QVariant> c = cells();
    compare(
        "Val over texts", t, [](const QString& s) { return vb::Val(s); },
        [](const QString& s) { return reference::Val(s); });
    compare(
        "ColumnReader::number", c, [](const QVariant& v) { return ColumnReader::number(v); },
        [](const QVariant& v) { return reference::ValOf(v); });
    return 0;
}
