#pragma once

#include <QString>

namespace text {

// What QString::toCaseFolded makes: the form in which texts that differ only in letter case are one.
// Names and keys are mostly ASCII, where folding only lowers A to Z: no look-up in Unicode's tables,
// and no new string where nothing is upper case.
QString caseFolded(const QString& text);

}  // namespace text
