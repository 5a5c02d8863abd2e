#include "platform/text/CaseFold.h"

#include <gtest/gtest.h>

namespace {

// The fold is the one QString::toCaseFolded makes: over every ASCII character, where a text is only
// partly ASCII, and for letters whose fold lies elsewhere (accented, full-width, Greek, Cyrillic, the
// Kelvin sign, beyond the basic plane, a lone surrogate); a text with nothing to fold stays as it is.
TEST(CaseFold, FoldsAsQtDoes) {
    QString everyAscii;
    for (char16_t c = 1; c < 0x80; ++c) everyAscii.append(QChar(c));
    const QString cases[] = {
        QString(),
        everyAscii,
        QStringLiteral("plain.jpg"),
        QStringLiteral("1282P4.JPG"),
        QStringLiteral("/Work/System/SysDat.ini"),
        QStringLiteral("C:\\Program Files\\DATA\\A.INI"),
        QStringLiteral("Z"),
        QStringLiteral("@[`{AZaz"),
        QStringLiteral("CAFÉ ÀLA"),
        QStringLiteral("Straße"),
        QStringLiteral("ＡＢＣ.html"),
        QStringLiteral("C:\\物件\\画像\\Ａ１.JPG"),
        QStringLiteral("ΣΊΣΥΦΟΣ"),
        QStringLiteral("Ёлка"),
        QString::fromUtf16(u"\\\\SERVER\\ŞİRKET\\ǅ"),
        QString::fromUtf16(u"KELVIN \u212A ß ẞ ΣΑΣ"),
        QString::fromUtf16(u"A\U0001041C\U00010400B"),
        QString::fromUtf16(u"ABC\xD801"),
    };
    for (const QString& text : cases)
        EXPECT_EQ(text::caseFolded(text), text.toCaseFolded()) << text.toStdString();
}

}  // namespace
