/*
 * Turns loosely typed old values into numbers, trimmed text or Null by way of their text, and
 * shows the share of rows done.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/cProcessProgress.h"

#include <cmath>

// The round is banker's rounding, as the bar's Integer conversion does it.
void cZelkDbConvertCore::reportRowDone(qint32 total, qint32 done) {
    const double percent = total == 0 ? 0.0 : static_cast<double>(done) / total * 100.0;
    // 1 of 8 is 12.5 and shows 12; 3 of 8 is 37.5 and shows 38.
    updateSecondary(static_cast<qint16>(std::nearbyint(percent)));
    if (progress_) progress_->SetSecondaryDescription(ProgressCountText(total, done));
}

QVariant cZelkDbConvertCore::ruleNumber(const QVariant& value) {
    return vb::Val(vb::Text(value));
}

QString cZelkDbConvertCore::ruleTrimmed(const QVariant& value) {
    return vb::Trim(vb::Text(value));
}

// Negative numbers all become -1: -7 gives -1, while 0 stays 0.
QVariant cZelkDbConvertCore::ruleLineNumber(const QVariant& value) {
    const double number = vb::Val(vb::Text(value));
    return number >= 0 ? QVariant(number) : QVariant(qint16(-1));
}

QVariant cZelkDbConvertCore::ruleMinutes(const QVariant& value) {
    const double number = vb::Val(vb::Text(value));
    return number >= 0 ? QVariant(number) : vb::Null();
}
