/*
 * Decides by fixed name sets which columns and template tags the conversion drops. The two column
 * filters are plain lookups through filtered, while NormalizeTemplateTags finds placeholders by
 * pattern and either removes or respells each. The sets are built once, on first use, and not
 * changed afterwards.
 */
#include "convert/common/cZelkConvertCommon.h"

#include "platform/regexp/RegExp.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QSet>
#include <QStringList>

namespace {

QSet<QString> photoNames() {
    QSet<QString> names;
    // Gives 写真1 to 写真20; the number has no leading zero.
    for (int i = 1; i <= 20; ++i) names.insert(QStringLiteral("写真") + QString::number(i));
    return names;
}

// Columns of the old property list that the new list layout drops.
const QSet<QString>& droppedListColumns() {
    static const QSet<QString> names = {
        QStringLiteral("物件情報更新"),  QStringLiteral("沿線番号"),      QStringLiteral("沿線表示番号"),
        QStringLiteral("駅番号"),        QStringLiteral("駅表示番号"),    QStringLiteral("沿線番号2"),
        QStringLiteral("沿線表示番号2"), QStringLiteral("駅番号2"),       QStringLiteral("駅表示番号2"),
        QStringLiteral("沿線番号3"),     QStringLiteral("沿線表示番号3"), QStringLiteral("駅番号3"),
        QStringLiteral("駅表示番号3"),   QStringLiteral("元付業者No"),    QStringLiteral("客付業者No"),
        QStringLiteral("元付業者URL"),   QStringLiteral("客付業者URL"),
    };
    return names;
}

const QSet<QString>& imageColumns() {
    static const QSet<QString> names =
        photoNames() + QSet<QString>{QStringLiteral("画像コード"), QStringLiteral("画像公開"),
                                     QStringLiteral("間取1"), QStringLiteral("間取2"),
                                     QStringLiteral("動画")};
    return names;
}

// Placeholders that templates of the new version no longer carry.
const QSet<QString>& droppedTemplateTags() {
    // Holds the names in imageColumns plus 原紙 and 地図. The two sets are written out separately, so
    // a change to one does not reach the other.
    static const QSet<QString> names =
        photoNames() + QSet<QString>{QStringLiteral("画像公開"), QStringLiteral("画像コード"),
                                     QStringLiteral("原紙"),     QStringLiteral("間取1"),
                                     QStringLiteral("間取2"),    QStringLiteral("地図"),
                                     QStringLiteral("動画")};
    return names;
}

// The match is exact: 写真3 gives the empty text, 写真21 comes back as it is.
QString filtered(const QSet<QString>& dropped, const QString& name) {
    return dropped.contains(name) ? QString() : name;
}

}  // namespace

QString cZelkConvertCommon::FilterPropertyListColumn(const QString& name) const {
    return filtered(droppedListColumns(), name);
}

QString cZelkConvertCommon::FilterImageColumn(const QString& name) const {
    return filtered(imageColumns(), name);
}

QString cZelkConvertCommon::NormalizeTemplateTags(const QString& text) const {
    try {
        rx::RegExp tags;
        // Three groups: two or more opening brackets with an optional blank and percent sign, the
        // shortest name that fits, and the mirrored closing part. "[[ 地図 ]]" splits into "[[ ",
        // "地図" and " ]]" and is dropped; "[[賃料]]" becomes "[[ %賃料% ]]", and a tag already in that
        // form is rewritten to itself.
        tags.setPattern(QStringLiteral("(\\[+\\[+\\s?%?)(.*?)(%?\\s?]+]+)"));
        tags.setGlobal(true);
        tags.setIgnoreCase(true);
        QString result = text;
        // Matches are taken from text, which stays as it was, while the changes gather in result.
        for (const rx::Match& match : tags.Execute(text)) {
            const QStringList& groups = match.SubMatches();
            if (groups.size() != 3) continue;
            const QString& name = groups.at(1);
            const QString replacement = droppedTemplateTags().contains(name)
                                            ? QString()
                                            : QStringLiteral("[[ %") + name + QStringLiteral("% ]]");
            // The joined groups are the whole tag as it was spelled. It is replaced by that
            // spelling, not by position, because earlier replacements have changed the length of
            // result.
            result = vb::Replace(result, groups.join(QString()), replacement);
        }
        return result;
    } catch (const vb::VbError&) {
        return text;
    }
}
