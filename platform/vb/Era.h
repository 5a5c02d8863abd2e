#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vb {

// The Western year of a year of a Japanese era. `era` is an initial (M, T, S, H, R, either case) or a
// name (明治, 大正, 昭和, 平成, 令和); the first year of an era is the year it began. None for another era.
std::optional<int> WesternYear(const QString& era, int eraYear);

// Reads a date text as a Japanese system does: an era form ("H10/04", "S50", "平成10年4月1日") or a
// Western form ("1998/04", "1998/4/1", "1998-04-01", "1998年4月1日"), each optionally followed by a time
// "h:mm" or "h:mm:ss"; or a time alone, which falls on 1899/12/30. A missing month or day reads as 1.
// None when the text is no date (an impossible date included).
std::optional<QDateTime> ReadDate(const QString& text);

}  // namespace vb
