#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vb {

// The text of a value, as `value & ""`: Empty and Null give ""; a Double shows at most 15 significant
// digits (a Single 7), in exponent form ("1E+15", "1E-05") outside the plain range; a date
// "yyyy/mm/dd" with " h:nn:ss" when it has a time; a Boolean "True" or "False".
QString Text(const QVariant& value);

// The numeric reading of a text: blanks, tabs and line feeds are skipped anywhere; an optional sign,
// digits, one point and an exponent (E or D) are read up to the first character that does not fit;
// "&H" and "&O" read hexadecimal and octal integers. A text that starts with no number gives 0.
double Val(const QString& text);

// Val(Text(value)), without writing a number out as text first: a Double reads back rounded to the
// 15 digits its text shows (a Single 7), Null, Empty and Booleans give 0.
double ValOf(const QVariant& value);
// ValOf of a Double, without making the Variant.
double ValOfDouble(double value);

// Whether the value converts to a number: numbers, Booleans, Empty, and texts that read wholly as one
// (blanks around, a sign, commas between the digits of the whole part, a point, an exponent, &H or &O).
bool IsNumeric(const QVariant& value);

// Conversions that raise error 13 for Null and for a text that is no number, and error 6 out of range.
// CInt and CLng round halves to even.
double CDbl(const QVariant& value);
qint16 CInt(const QVariant& value);
qint32 CLng(const QVariant& value);

// A date value as VB keeps it: a day and a time of day, in no zone (a QDateTime in UTC). Every date read,
// computed or written is one, because a local time refuses or moves a time its clocks skipped
// (Tokyo had no midnight on 1949/04/03). Local time is for "now" and file times only.
QDateTime ZoneFree(QDate date, QTime time = QTime(0, 0));
// The day and time a date in any zone shows, as a date value.
QDateTime ZoneFree(const QDateTime& value);

// Dates: a date value, a date serial number or a date text (see ReadDate); error 13 otherwise.
bool IsDate(const QVariant& value);
QDateTime CDate(const QVariant& value);

// Date serial numbers: days since 1899/12/30, the time as the fraction of a day.
// Day 0 is also the date of a time given without one.
QDate SerialZeroDate();
double DateToSerial(const QDateTime& date);
QDateTime SerialToDate(double serial);

}  // namespace vb
