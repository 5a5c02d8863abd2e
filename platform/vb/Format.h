#pragma once

#include <QString>
#include <QVariant>

namespace vb {

// VB's Format for the patterns the converter uses:
// - numbers: "#", "0", "," (thousands grouping) and "." as in "###,##0" and "###,##0.##"; rounding halves
//   away from zero (1.125 gives "1.13"); the point stays even without decimals (12 gives "12.");
// - dates: yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s (any case; mm right after an hour token is the
//   minute) with literal separators, "\x" and "quoted" literals.
// Null gives ""; a text that is neither a number nor a date comes back unchanged, as does any value for a
// pattern of neither kind. An empty pattern gives the text of the value.
QString Format(const QVariant& value, const QString& pattern);

}  // namespace vb
