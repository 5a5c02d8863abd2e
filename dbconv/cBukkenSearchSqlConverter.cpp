/*
 * Turns an old saved search into a new statement by working on its text alone. A statement naming
 * a property table has its line breaks flattened, its WHERE phrase cut out and passed through a
 * chain of condition rewrites, and the result handed to the search builder along with the class
 * pattern and kind. A step that cannot carry a condition raises a VbError; TryConvert turns it
 * into an empty result and Convert into the old statement. The rewrites find their conditions by
 * literal text, so spacing and the order of steps matter. The widening of customer mail searches
 * is a separate path that shares none of this.
 */
#include "dbconv/cBukkenSearchSqlConverter.h"

#include "db/SqlScan.h"
#include "db/cImageObject.h"
#include "db/cSQLEstBuilder.h"
#include "db/cSQLUtilities.h"
#include "dbconv/SavedSearchCheck.h"
#include "dbconv/SearchConditions.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <array>
#include <cmath>

namespace {

constexpr long kInvalidProcedureCall = 5;
constexpr int kPhotoSlots = 29;
const QString kSource = QStringLiteral("cZelkDbConvertCore");

// Months from the build year and month to now. A value that is null, empty or not 7 characters
// long counts as 1900/01, and a month of 00 counts as January, so '1998/00' is read as '1998/01'.
// The text is searched for in saved phrases, so apart from letter case it must agree with them
// character for character, blanks included.
const QString kAgeHead = QStringLiteral(
    "DATEDIFF('m',FORMAT(IIF(西暦築年月 IS NULL OR 西暦築年月 = '' , '1900/01', IIF(LEN(西暦築年月) <> 7 "
    ",'1900/01' ,IIF(RIGHT(西暦築年月, 2) = '00', LEFT(西暦築年月, 4) & '/01' , "
    "西暦築年月))),'YYYY/MM'),Now) ");
// Built from kAgeHead, so both must stay below it: objects in one source file are initialised in
// the order they are written.
const QString kAgeLess = kAgeHead + QStringLiteral("< ");
const QString kAgeAtMost = kAgeHead + QStringLiteral("<= ");

// The text from `from` up to the one blank before `end` (Mid's length may not go below 0).
QString valueBefore(const QString& text, int from, int end) {
    if (end - 1 < from) vb::raise(kInvalidProcedureCall, kSource);
    return text.mid(from, end - 1 - from);
}

// CR, LF and tab part words as blanks do, outside quoted literals; every step of the rewrite looks
// for blanks. A CR LF pair is one blank.
QString blanked(const QString& sql) {
    // The masked copy is read with the positions of sql, so both must have the same length.
    // Decisions come from the copy, characters from the original.
    const QString seen = SqlScan::OutsideLiterals(sql);
    QString result;
    result.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = seen.at(i);
        // c still holds the CR after i has moved on to the LF, so the pair adds one blank and not
        // two. Later steps look for single blanks.
        if (c == u'\r' && i + 1 < sql.size() && seen.at(i + 1) == u'\n') ++i;
        result += c == u'\r' || c == u'\n' || c == u'\t' ? QChar(u' ') : sql.at(i);
    }
    return result;
}

// The parenthesis that closes the one at `open`, outside quoted literals; -1 when none does.
qsizetype closingParenthesis(const QString& text, qsizetype open) {
    const QString seen = SqlScan::OutsideLiterals(text);
    int depth = 0;
    for (qsizetype i = open; i < seen.size(); ++i) {
        if (seen.at(i) == u'(') ++depth;
        if (seen.at(i) == u')' && --depth == 0) return i;
    }
    return -1;
}

// Unlike QString::replace, this changes one occurrence and leaves later ones alone; without a
// match the text comes back as it was.
QString replaceFirst(const QString& text, const QString& find, const QString& with, Qt::CaseSensitivity cs) {
    const int at = text.indexOf(find, 0, cs);
    return at < 0 ? text : text.left(at) + with + text.mid(at + find.size());
}

}  // namespace

QString cBukkenSearchSqlConverter::Convert(const QString& sql) {
    return TryConvert(sql).value_or(sql);
}

std::optional<QString> cBukkenSearchSqlConverter::TryConvert(const QString& sql) {
    // A statement without a property table is returned exactly as given, line breaks included,
    // because the flattening happens only on the way into convert.
    if (!sql.contains(QStringLiteral("T_不要物件")) && !sql.contains(QStringLiteral("T_取扱物件")))
        return sql;
    try {
        return convert(blanked(sql));
    } catch (const vb::VbError&) {
        // An empty optional lets the caller tell "could not be rewritten" from "nothing to
        // rewrite", which returns the statement itself.
        return std::nullopt;
    }
}

QString cBukkenSearchSqlConverter::convert(const QString& sql) {
    cSQLUtilities utilities;
    const QString saved = utilities.RemoveSortOrder(utilities.GetWherePhrase(sql));
    // The calls run from the inside out: building age, pictures, bus and walk, then address.
    QString where = ConvertAddressCondition(
        ConvertBusWalkCondition(ConvertPhotoCondition(ConvertBuildAgeCondition(saved))));
    cSQLEstBuilder builder;
    // The kind is read here, before carried() takes its terms out of the phrase.
    const std::optional<int> kind = SearchConditions(where).kind();
    // Must come before the sub-query rewrite below, which reads the pattern back from the builder
    // to choose the table its sub-queries refer to.
    builder.setClassPattern(GetClassPattern(where, sql));
    where = ConvertExistsConditions(where, builder.ClassPattern());
    // The kind and class terms leave the phrase: the builder adds its own conditions for them.
    const QString carried = SearchConditions(where).carried();
    // A phrase that names no kind has it worked out from the remaining conditions.
    builder.setSyubetu(kind ? *kind : builder.Utilities().GetSyubetuValueQuery(carried));
    builder.setWhereParts(carried);
    builder.setSelectParts(QStringLiteral("物件番号,物件分類"));
    const QString statement = builder.Build(false, false, QString());
    // The check sees the phrase before and after the rewrites as well as the finished statement. A
    // fault is raised like a failed step, so the caller gets no statement at all.
    if (SavedSearchCheck::fault(
            {saved, where, builder.Utilities().Syubetu(), builder.ClassPattern(), statement}))
        vb::raise(kInvalidProcedureCall, kSource);
    return statement;
}

// "fewer than N months" becomes "at most N months", except for 12, which the old version already
// meant inclusively.
QString cBukkenSearchSqlConverter::ConvertBuildAgeCondition(const QString& where) {
    if (where.isEmpty()) return where;
    const int at = where.indexOf(kAgeLess, 0, Qt::CaseInsensitive);
    if (at < 0) return where;
    const int start = at + static_cast<int>(kAgeLess.size());
    const int andAt = where.indexOf(QStringLiteral("AND"), start, Qt::CaseInsensitive);
    const int orAt = where.indexOf(QStringLiteral("OR"), start, Qt::CaseInsensitive);
    // The value is cut out only to recognise 12; the rewritten phrase takes its text from where
    // itself.
    const QString value = andAt >= 0  ? valueBefore(where, start, andAt)
                          : orAt >= 0 ? valueBefore(where, start, orAt)
                                      : where.mid(start);
    if (value == QStringLiteral("12")) return where;
    QString result = where.left(at) + kAgeAtMost + where.mid(start);
    result.replace(QStringLiteral("AND  AND"), QStringLiteral("AND"));
    result = vb::Trim(result.remove(QStringLiteral("WHERE  AND")));
    // One leading WHERE is taken off before one is put back, so a phrase that came with the word
    // does not end up with two.
    if (result.startsWith(QStringLiteral("WHERE"), Qt::CaseInsensitive)) result = vb::Trim(result.mid(5));
    return QStringLiteral("WHERE ") + result;
}

// The group of the old picture sub-query ends at the parenthesis that closes it. One pattern over
// 画像有無コード says "all of these slots": a group of slots joined by OR is carried only in the negative
// form, where "none of them" is the same.
QString cBukkenSearchSqlConverter::ConvertPhotoCondition(const QString& where) {
    // Searching the masked copy keeps a quoted value that happens to contain these words from
    // being taken for the sub-query.
    const QString seen = SqlScan::OutsideLiterals(where);
    qsizetype start = seen.indexOf(QStringLiteral("(物件番号 Not"));
    const bool negative = start >= 0;
    if (!negative) start = seen.indexOf(QStringLiteral("(物件番号 IN"));
    if (start < 0) return where;
    const qsizetype close = closingParenthesis(where, start);
    if (close < 0) vb::raise(kInvalidProcedureCall, kSource);
    // The group includes both its parentheses, so the replacement takes the place of the whole
    // bracketed condition.
    const QString group = where.mid(start, close + 1 - start);

    // In Jet's LIKE a # matches any one digit, so slots the search does not name may hold either
    // value. Naming the third slot gives "##1" followed by 26 more #, or "##0" in the negative
    // form.
    QString pattern(kPhotoSlots, QLatin1Char('#'));
    QString publication;
    bool named = false;
    const QStringList parts = group.split(QStringLiteral("OR"));
    for (const QString& part : parts) {
        const int kindAt = part.indexOf(QStringLiteral("種類="));
        // The kind is the single character after the 3-character mark; a part without it gets no
        // display order either.
        const QString kind = kindAt >= 0 ? part.mid(kindAt + 3, 1) : QString();
        QString order;
        const int orderAt = kind.isEmpty() ? -1 : part.indexOf(QStringLiteral("表示順="));
        if (orderAt >= 0) {
            // The order's value ends at the AND when a publication test follows it, otherwise at
            // the closing parenthesis. "表示順=3 AND 画像マスタ.画像公開 = 1" gives "3".
            const QString mark = part.indexOf(QStringLiteral("画像マスタ.画像公開"), orderAt) >= 0
                                     ? QStringLiteral("AND")
                                     : QStringLiteral(")");
            const int markAt = part.indexOf(mark, orderAt);
            if (markAt >= 0) order = vb::Trim(part.mid(orderAt + 4, markAt - orderAt - 4));
        }
        const int publicAt = part.indexOf(QStringLiteral("画像公開 = "));
        if (publicAt >= 0) publication = vb::Trim(part.mid(publicAt + 7, 1));
        const bool slot = !kind.isEmpty() && !order.isEmpty();
        // A group with a single part may lack a slot and still be carried by its publication test.
        // With several parts each one must name a slot, and the group must be negative.
        if (parts.size() > 1 && (!negative || !slot)) vb::raise(kInvalidProcedureCall, kSource);
        if (!slot) continue;
        // Slot positions count from 1, string indexes from 0.
        pattern[photoSlotPosition(kind, order) - 1] = QLatin1Char('1');
        named = true;
    }
    QString replacement;
    if (named) {
        // "Not (slot 2 or slot 4)" means both are absent, so both marks become 0: "#0#0" and then
        // #.
        if (negative) pattern.replace(QLatin1Char('1'), QLatin1Char('0'));
        replacement = QStringLiteral("画像有無コード LIKE '") + pattern + QLatin1Char('\'');
    }
    if (!publication.isEmpty()) {
        // Mode 3 is accepted for both values, so it appears in either test.
        const QString mode = vb::Val(publication) == 0 ? QStringLiteral("(画像公開方式=1 OR 画像公開方式=3)")
                                                       : QStringLiteral("(画像公開方式=2 OR 画像公開方式=3)");
        replacement = replacement.isEmpty() ? mode : replacement + QStringLiteral(" AND ") + mode;
    }
    // A sub-query with neither a slot nor a publication value stays as it was.
    if (replacement.isEmpty()) return where;
    QString result = where;
    return result.replace(group, replacement);
}

// The 1-based position of the slot in the picture pattern; orders beyond the slots share the last.
int cBukkenSearchSqlConverter::photoSlotPosition(const QString& kind, const QString& order) {
    const double number = vb::Val(order);
    // Tested before the folder lookup, so an order of 21 or more never reaches it.
    if (number >= 21) return kPhotoSlots;
    const QString slot = cImageObject::PictureFolder(vb::CInt(vb::Val(kind)), vb::CLng(number));
    if (slot.isEmpty()) vb::raise(kInvalidProcedureCall, kSource);
    // The folder name is read as a number counted from 0: "05" gives position 6.
    const int position = slot.toInt() + 1;
    // The caller writes to the pattern at position - 1, so a position outside 1 to 29 would fall
    // outside the string.
    if (position < 1 || position > kPhotoSlots) vb::raise(kInvalidProcedureCall, kSource);
    return position;
}

QString cBukkenSearchSqlConverter::ConvertBusWalkCondition(const QString& where) {
    static const std::array<QString, 3> kSuffixes{QString(), QStringLiteral("2"), QStringLiteral("3")};
    QString result = where;
    for (const QString& x : kSuffixes) {
        // The suffix stands before the operator, so "バス<=0" does not match inside "バス2<=0" and
        // each column is widened separately. The result is "(バス<=0 OR バス IS NULL)", which lets
        // rows without a bus time through.
        const QString bus = QStringLiteral("バス") + x + QStringLiteral("<=0");
        if (result.contains(bus))
            result.replace(bus, QStringLiteral("(") + bus + QStringLiteral(" OR バス") + x +
                                    QStringLiteral(" IS NULL)"));
    }
    // "徒歩<=10 AND 徒歩>-1" becomes "徒歩<=10 AND 徒歩 IS NOT NULL". A column that lacks either of the
    // two tests is passed over.
    for (const QString& x : kSuffixes) {
        const QString upper = QStringLiteral("徒歩") + x + QStringLiteral("<=");
        const QString lower = QStringLiteral("AND 徒歩") + x + QStringLiteral(">-1");
        const int upperAt = result.indexOf(upper);
        const int lowerAt = result.indexOf(lower);
        if (upperAt < 0 || lowerAt < 0) continue;
        const int from = upperAt + static_cast<int>(upper.size());
        // The lower bound has to follow the upper one; in the other order there is no value
        // between them to take, and the search is given up.
        if (lowerAt < from) vb::raise(kInvalidProcedureCall, kSource);
        // Conditions standing between the two bounds become part of the value and are written back
        // with it.
        const QString value = vb::Trim(result.mid(from, lowerAt - from));
        if (value.isEmpty()) continue;
        result.replace(upper + value + QLatin1Char(' ') + lower,
                       upper + value + QStringLiteral(" AND 徒歩") + x + QStringLiteral(" IS NOT NULL"));
    }
    return result;
}

// The pattern is compared with both address columns joined together. Jet's & treats Null as empty
// text, so a row without 住所2 can still match. Repeating the step changes nothing, as the new form
// no longer contains the old one.
QString cBukkenSearchSqlConverter::ConvertAddressCondition(const QString& where) {
    QString result = where;
    return result.replace(QStringLiteral("住所1 LIKE"), QStringLiteral("住所1&住所2 LIKE"));
}

// A statement that names both property tables is not carried: the builder points every one of
// them at the table of one class.
int cBukkenSearchSqlConverter::GetClassPattern(const QString& where, const QString& sql) {
    if (sql.isEmpty()) return -1;
    const bool current = sql.contains(QStringLiteral("T_取扱物件"));
    const bool others = sql.contains(QStringLiteral("T_不要物件"));
    if (!current && !others) return -1;
    if (current && others) vb::raise(kInvalidProcedureCall, kSource);
    return SearchConditions(where).classPattern(current);
}

QString cBukkenSearchSqlConverter::ConvertExistsConditions(const QString& where, int classPattern) {
    // Any pattern other than 0 selects the 不要物件 names.
    const QString kind = classPattern == 0 ? QStringLiteral("取扱物件") : QStringLiteral("不要物件");
    const QString t = QStringLiteral("T_") + kind;
    const QString l = QStringLiteral("Q_") + kind + QStringLiteral("緯度経度");
    const QString h = QStringLiteral("Q_") + kind + QStringLiteral("価格履歴");
    // The sub-queries built from map and price are tied to the outer row by its property number.
    // Both texts are left open after that test, so that further conditions and the closing
    // parentheses can follow.
    const QString map = QStringLiteral("(SELECT * FROM 緯度経度マスタ WHERE 緯度経度マスタ.物件ID=") + t +
                        QStringLiteral(".物件番号");
    const QString price = QStringLiteral("(SELECT * FROM 価格履歴マスタ WHERE 価格履歴マスタ.物件No=") + t +
                          QStringLiteral(".物件番号");
    // Each replacement must balance its parentheses as the text it replaces did. The third pair is
    // left open on purpose: old and new text both open two parentheses, and the rest of the saved
    // phrase, with any further price conditions, carries on inside the new sub-query and closes
    // them.
    const std::array<std::pair<QString, QString>, 4> replacements{{
        {QStringLiteral("物件番号 IN ((SELECT ") + l + QStringLiteral(".物件番号 FROM ") + l +
             QStringLiteral(" WHERE GoogleMap公開=True ))"),
         QStringLiteral("(EXISTS ") + map + QStringLiteral(" AND GoogleMap公開=TRUE))")},
        {QStringLiteral("物件番号 IN ((SELECT ") + l + QStringLiteral(".物件番号 FROM ") + l +
             QStringLiteral(" WHERE GoogleMap公開=False OR GoogleMap公開 IS NULL))"),
         QStringLiteral("((EXISTS ") + map + QStringLiteral(" AND GoogleMap公開=FALSE)) OR (NOT EXISTS ") +
             map + QStringLiteral(")))")},
        {QStringLiteral("物件番号 IN ((SELECT ") + h + QStringLiteral(".物件番号 FROM ") + h +
             QStringLiteral(" WHERE 物件No IS NOT NULL"),
         QStringLiteral("(EXISTS ") + price},
        {QStringLiteral("物件番号 IN ((SELECT ") + h + QStringLiteral(".物件番号 FROM ") + h +
             QStringLiteral(" WHERE 物件No IS NULL))"),
         QStringLiteral("(NOT EXISTS ") + price + QStringLiteral("))")},
    }};
    QString result = where;
    for (const auto& [find, with] : replacements)
        result = replaceFirst(result, find, with, Qt::CaseInsensitive);
    return result;
}

// Splits the statement into head, WHERE and ORDER BY, widens the mobile test inside WHERE and
// joins the three again. Statements that do not name the customer table are returned as they are.
QString cBukkenSearchSqlConverter::ConvertMobileEmail(const QString& sql) {
    if (!sql.contains(QStringLiteral("顧客マスタ"))) return sql;
    static const QRegularExpression kWhere(QStringLiteral("(\\s+WHERE(?:.|\\n)*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kOrder(QStringLiteral("(\\s+ORDER BY(?:.|\\n)*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch whereMatch = kWhere.match(sql);
    const QRegularExpressionMatch orderMatch = kOrder.match(sql);
    int headEnd = static_cast<int>(sql.size());
    if (orderMatch.hasMatch()) headEnd = static_cast<int>(orderMatch.capturedStart(1));
    // The head ends at whichever clause comes first, or at the end of the statement when there is
    // neither.
    if (whereMatch.hasMatch()) headEnd = std::min(headEnd, static_cast<int>(whereMatch.capturedStart(1)));
    QString order = orderMatch.hasMatch() ? orderMatch.captured(1) : QString();
    QString where;
    if (whereMatch.hasMatch()) {
        where = whereMatch.captured(1);
        // The WHERE match runs to the end of the statement. For " WHERE a ORDER BY b" the order
        // text is cut off again, leaving " WHERE a"; otherwise it would appear twice in the
        // result.
        if (!order.isEmpty() && where.endsWith(order)) where.chop(order.size());
    }
    where.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    order.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (where.contains(QStringLiteral("携帯Email"))) {
        // A group that starts with the ordinary address is preferred, since the mobile test may
        // stand second in it.
        int start = where.indexOf(QStringLiteral("(Email"));
        if (start < 0) start = where.indexOf(QStringLiteral("(携帯Email"));
        // The group is passed on without its closing parenthesis, so the added tests land inside
        // the brackets and the OR cannot reach the conditions after them.
        const int end = start < 0 ? -1 : where.indexOf(QLatin1Char(')'), start);
        if (end >= 0)
            where = where.left(start) + widenMobileGroup(where.mid(start, end - start)) + where.mid(end);
    }
    return sql.left(headEnd) + where + order;
}

// The group without its closing parenthesis, the same test added for the second and third address.
QString cBukkenSearchSqlConverter::widenMobileGroup(const QString& group) {
    const QString like = QStringLiteral("携帯Email like '");
    const int likeAt = group.indexOf(like);
    // "携帯Email like 'a*'" gains the same test on 携帯Email2 and 携帯Email3, joined by OR, since a
    // match on any address is enough.
    if (likeAt >= 0) {
        const int from = likeAt + static_cast<int>(like.size());
        const int quote = group.indexOf(QLatin1Char('\''), from);
        const QString value = quote < 0 ? group.mid(from) : group.mid(from, quote - from);
        return group + QStringLiteral(" OR 携帯Email2 like '") + value +
               QStringLiteral("' OR 携帯Email3 like '") + value + QLatin1Char('\'');
    }
    // "Has an address" holds when any of the three is filled, hence OR; "has none" below needs all
    // three empty, hence AND.
    if (group.contains(QStringLiteral("携帯Email <> \"\"")))
        return group + QStringLiteral(" OR 携帯Email2 <> \"\" OR 携帯Email3 <> \"\"");
    if (group.contains(QStringLiteral("携帯Email = \"\"")))
        return group + QStringLiteral(" AND 携帯Email2 = \"\" AND 携帯Email3 = \"\"");
    // A test in any other form is left as it stands.
    return group;
}
