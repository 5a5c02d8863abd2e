#pragma once

// What the small benches share: where they make their scratch files and how they sum up rounds.

#include <QDir>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace bench {

// The middle of the measured rounds; a round disturbed by the machine moves it least.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A QTemporaryDir template named `name`, in the folder given as the first argument (to measure that
// disk) or else in the system's temporary folder.
inline QString scratchTemplate(const QStringList& args, const QString& name) {
    return (args.size() > 1 ? args[1] : QDir::tempPath()) + QLatin1Char('/') + name +
           QStringLiteral("-XXXXXX");
}

// The number of rounds given as the second argument, else `fallback`.
inline int rounds(const QStringList& args, int fallback) {
    return args.size() > 2 ? args[2].toInt() : fallback;
}

}  // namespace bench
