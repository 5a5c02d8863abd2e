/*
 * Reads date texts by splitting them at spaces and matching each piece as a whole against a
 * pattern for a time or for a day. Era years are turned into Western ones through a table of first
 * years, and QDate and QTime then refuse impossible values. A text that fails at any step comes
 * back as none, not as a raised error.
 */
#include "platform/vb/Era.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <QRegularExpression>

namespace vb {

namespace {

struct EraStart {
    char16_t initial;
    const char16_t* name;
    // The Western year of era year 1. Months play no part in the conversion, so S64 and H1 both
    // give 1989.
    int firstYear;
};

constexpr EraStart kEras[] = {
    {u'M', u"明治", 1868}, {u'T', u"大正", 1912}, {u'S', u"昭和", 1926},
    {u'H', u"平成", 1989}, {u'R', u"令和", 2019},
};

const EraStart* findEra(const QString& era) {
    for (const auto& e : kEras) {
        if (era == QString::fromUtf16(e.name)) return &e;
        if (era.size() == 1 && era.at(0).toUpper() == QChar(e.initial)) return &e;
    }
    return nullptr;
}

std::optional<QTime> readTime(const QString& text) {
    static const QRegularExpression time(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"));
    const auto m = time.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // Without seconds the third capture is empty and toInt gives 0. The pattern lets 24:00
    // through; isValid refuses it.
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!t.isValid()) return std::nullopt;
    return t;
}

// The year is an era form (initial or name, then the era year or 元) or four Western digits; the month and
// the day follow after a separator "/", "-", "." or after 年 and 月.
std::optional<QDate> readDay(const QString& text) {
    // Captures: 1 era, 2 era year, 3 Western year, 4 month, 5 day. The code below relies on these
    // numbers, so a new group must not capture. A 年 may end the text or lead on to a month.
    static const QRegularExpression day(
        QStringLiteral(R"(^(?:([MTSHRmtshr]|明治|大正|昭和|平成|令和)(\d{1,2}|元)|(\d{4})))"
                       R"((?:年|(?:[/.\-]|年)(\d{1,2})(?:月|(?:[/.\-]|月)(\d{1,2})日?)?)?$)"));
    const auto m = day.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const bool eraForm = m.capturedLength(1) > 0;
    if (!eraForm && m.capturedLength(4) == 0) return std::nullopt;  // a bare four-digit number is no date
    // An era form leaves capture 3 empty, which reads as 0 until WesternYear replaces it below.
    std::optional<int> year = m.captured(3).toInt();
    if (eraForm) {
        const QString eraYear = m.captured(2);
        year = WesternYear(m.captured(1), eraYear == QStringLiteral("元") ? 1 : eraYear.toInt());
    }
    if (!year) return std::nullopt;
    const int month = m.capturedLength(4) ? m.captured(4).toInt() : 1;
    const int dayOfMonth = m.capturedLength(5) ? m.captured(5).toInt() : 1;
    // The pattern checks only the number of digits; 1998/2/29 is refused here.
    const QDate date(*year, month, dayOfMonth);
    if (!date.isValid()) return std::nullopt;
    return date;
}

}  // namespace

std::optional<int> WesternYear(const QString& era, int eraYear) {
    const EraStart* e = findEra(era);
    if (!e || eraYear < 1) return std::nullopt;
    // Year 1 is the first year itself, hence the - 1: H10 is 1989 + 10 - 1 = 1998.
    return e->firstYear + eraYear - 1;
}

std::optional<QDateTime> ReadDate(const QString& text) {
    const QStringList parts = Trim(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 1) {
        if (auto time = readTime(parts.at(0))) return ZoneFree(SerialZeroDate(), *time);
        if (auto date = readDay(parts.at(0))) return ZoneFree(*date);
        return std::nullopt;
    }
    // Two pieces must be a day and then a time; the other order, or one bad piece, gives none.
    if (parts.size() == 2) {
        const auto date = readDay(parts.at(0));
        const auto time = readTime(parts.at(1));
        if (date && time) return ZoneFree(*date, *time);
    }
    return std::nullopt;
}

}  // namespace vb
