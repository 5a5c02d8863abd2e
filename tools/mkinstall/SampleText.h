#pragma once

#include "tools/mkinstall/Prng.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Japanese sample values of the kinds an agency's data holds: names, addresses, stations, buildings,
// notes with line breaks, full-width digits and era build years.
class SampleText {
public:
    struct Line {
        QString name;
        QStringList stations;
    };

    static const QList<Line>& lines();
    static const QStringList& prefectures();
    static const QStringList& layouts();  // 1K, 2LDK, ...
    static const QStringList& structures();
    static const QStringList& kinds();  // property kinds of 種目マスタ

    static QString surname(Prng& rng);
    static QString givenName(Prng& rng);
    static QString fullName(Prng& rng);
    static QString kanaName(Prng& rng);
    static QString companyName(Prng& rng);
    static QString buildingName(Prng& rng);
    static QString address(Prng& rng);
    static QString townAddress(Prng& rng);
    static QString postalCode(Prng& rng);
    static QString phone(Prng& rng);
    static QString email(Prng& rng, const QString& domain = QString());
    // Two to four sentences joined by CR LF.
    static QString memo(Prng& rng);
    static QString staff(Prng& rng);
    // The caption of a picture of a kind (0 原紙 ... 5 動画).
    static QString pictureComment(int kind);
    // "H10/04", "S50", "S50/00", "R02/11"; the era forms the old columns hold.
    static QString eraYearMonth(Prng& rng);
    static QString westernYearMonth(Prng& rng);
    // Digits 0-9 turned into their full-width forms.
    static QString fullWidthDigits(const QString& text);
    // A fixed day and time plus up to the given number of days, in no zone, so that one seed gives one
    // date (and one file time) whatever zone the machine is in.
    static QDateTime dateTime(Prng& rng, int days = 3650);
    static QString dateText(Prng& rng);  // "2019/04/01"
};
