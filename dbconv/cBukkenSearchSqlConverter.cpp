#include "dbconv/cBukkenSearchSqlConverter.h"

#include "db/cImageObject.h"
#include "db/cSQLEstBuilder.h"
#include "db/cSQLUtilities.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr long kInvalidProcedureCall = 5;
constexpr long kTypeMismatch = 13;
constexpr int kPhotoSlots = 29;
const QString kSource = QStringLiteral("cZelkDbConvertCore");

const QString kAgeHead = QStringLiteral(
    "DATEDIFF('m',FORMAT(IIF(西暦築年月 IS NULL OR 西暦築年月 = '' , '1900/01', IIF(LEN(西暦築年月) <> 7 "
    ",'1900/01' ,IIF(RIGHT(西暦築年月, 2) = '00', LEFT(西暦築年月, 4) & '/01' , "
    "西暦築年月))),'YYYY/MM'),Now) ");
const QString kAgeLess = kAgeHead + QStringLiteral("< ");
const QString kAgeAtMost = kAgeHead + QStringLiteral("<= ");

// The text from `from` up to the one blank before `end` (Mid's length may not go below 0).
QString valueBefore(const QString& text, int from, int end) {
    if (end - 1 < from) vb::raise(kInvalidProcedureCall, kSource);
    return text.mid(from, end - 1 - from);
}

// CR, LF and tab part words as blanks do; every step of the rewrite looks for blanks.
QString blanked(const QString& sql) {
    QString result = sql;
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')}) result.replace(c, QLatin1Char(' '));
    return result;
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Parenthesis depth at each position of the text (the depth before the character).
std::vector<int> depths(const QString& text) {
    std::vector<int> result(static_cast<std::size_t>(text.size()) + 1, 0);
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        result[std::size_t(i)] = depth;
        if (text.at(i) == QLatin1Char('(')) ++depth;
        if (text.at(i) == QLatin1Char(')')) --depth;
    }
    result.back() = depth;
    return result;
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ');
}

// The word that ends just before `at`, blanks skipped.
QString wordBefore(const QString& text, qsizetype at) {
    qsizetype end = at;
    while (end > 0 && isBlank(text.at(end - 1))) --end;
    qsizetype start = end;
    while (start > 0 && !isBlank(text.at(start - 1)) && text.at(start - 1) != QLatin1Char(')')) --start;
    return text.mid(start, end - start);
}

// True when what follows `at` (blanks skipped) ends the condition list or starts another AND term.
bool endsAndTerm(const QString& text, qsizetype at) {
    const QString rest = text.mid(at).trimmed();
    return rest.isEmpty() || rest.startsWith(QStringLiteral("AND "), Qt::CaseInsensitive) ||
           rest.startsWith(QStringLiteral("GROUP BY"), Qt::CaseInsensitive);
}

bool hasTopLevelOr(const QString& text, const std::vector<int>& depth) {
    for (qsizetype i = 0; (i = text.indexOf(QStringLiteral("OR"), i, Qt::CaseInsensitive)) >= 0; ++i) {
        const bool wordStart = i == 0 || isBlank(text.at(i - 1)) || text.at(i - 1) == QLatin1Char(')');
        const bool wordEnd =
            i + 2 >= text.size() || isBlank(text.at(i + 2)) || text.at(i + 2) == QLatin1Char('(');
        if (wordStart && wordEnd && depth[std::size_t(i)] == 0) return true;
    }
    return false;
}

// "種別" where a column name starts (at the start, after a blank, "(" or ".") and followed directly by
// "=", "<" or ">": the comparisons that the builder takes out of the statement.
bool isRemovedKindToken(const QString& where, qsizetype p) {
    const QChar before = p == 0 ? QLatin1Char(' ') : where.at(p - 1);
    if (!isBlank(before) && before != QLatin1Char('(') && before != QLatin1Char('.')) return false;
    const qsizetype op = p + 2;
    if (op >= where.size()) return false;
    const QChar sign = where.at(op);
    return sign == QLatin1Char('=') || sign == QLatin1Char('<') || sign == QLatin1Char('>');
}

// The kind of a comparison "種別=n" with n from 0 to 2, as the builder can put it back; -1 otherwise.
int singleKind(const QString& where, qsizetype p) {
    const qsizetype digit = p + 3;
    if (where.at(p + 2) != QLatin1Char('=') || digit >= where.size()) return -1;
    const QChar value = where.at(digit);
    if (value < QLatin1Char('0') || value > QLatin1Char('2')) return -1;
    if (digit + 1 < where.size() && isDigit(where.at(digit + 1))) return -1;
    return value.digitValue();
}

// True when the comparison at p, with its table name and one pair of parentheses around it, is a
// top-level term joined by AND (or the first after WHERE), so that taking it out changes nothing else.
bool isTopLevelAndTerm(const QString& where, const std::vector<int>& depth, qsizetype p) {
    qsizetype start = p;
    if (p > 0 && where.at(p - 1) == QLatin1Char('.'))
        while (start > 0 && !isBlank(where.at(start - 1)) && where.at(start - 1) != QLatin1Char('(')) --start;
    qsizetype end = p + 4;
    if (start > 0 && where.at(start - 1) == QLatin1Char('(') && end < where.size() &&
        where.at(end) == QLatin1Char(')')) {
        --start;
        ++end;
    }
    const QString keyword = wordBefore(where, start);
    const bool joined = keyword.compare(QStringLiteral("AND"), Qt::CaseInsensitive) == 0 ||
                        keyword.compare(QStringLiteral("WHERE"), Qt::CaseInsensitive) == 0;
    return joined && depth[std::size_t(start)] == 0 && endsAndTerm(where, end);
}

// The kind asked for by the comparisons that the builder takes out, std::nullopt when there are none.
// The builder puts back a single top-level "AND 種別=n" only, so any other form (another operator,
// other kinds, a term joined by OR or inside a sub-query) cannot be carried over and fails the rewrite.
std::optional<int> removedKind(const QString& where) {
    const QString token = QStringLiteral("種別");
    const std::vector<int> depth = depths(where);
    std::optional<int> kind;
    for (qsizetype p = 0; (p = where.indexOf(token, p)) >= 0; p += token.size()) {
        if (!isRemovedKindToken(where, p)) continue;
        const int value = singleKind(where, p);
        if (value < 0 || (kind && *kind != value) || !isTopLevelAndTerm(where, depth, p))
            vb::raise(kInvalidProcedureCall, kSource);
        kind = value;
    }
    if (kind && hasTopLevelOr(where, depth)) vb::raise(kInvalidProcedureCall, kSource);
    return kind;
}

QString replaceFirst(const QString& text, const QString& find, const QString& with, Qt::CaseSensitivity cs) {
    const int at = text.indexOf(find, 0, cs);
    return at < 0 ? text : text.left(at) + with + text.mid(at + find.size());
}

}  // namespace

QString cBukkenSearchSqlConverter::Convert(const QString& sql) {
    return TryConvert(sql).value_or(sql);
}

std::optional<QString> cBukkenSearchSqlConverter::TryConvert(const QString& sql) {
    if (!sql.contains(QStringLiteral("T_不要物件")) && !sql.contains(QStringLiteral("T_取扱物件")))
        return sql;
    try {
        return convert(blanked(sql));
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

QString cBukkenSearchSqlConverter::convert(const QString& sql) {
    cSQLUtilities utilities;
    QString where = utilities.RemoveSortOrder(utilities.GetWherePhrase(sql));
    where = ConvertAddressCondition(
        ConvertBusWalkCondition(ConvertPhotoCondition(ConvertBuildAgeCondition(where))));
    cSQLEstBuilder builder;
    const std::optional<int> kind = removedKind(where);
    builder.setSyubetu(kind ? *kind : builder.Utilities().GetSyubetuValueQuery(where));
    builder.setClassPattern(GetClassPattern(where, sql));
    where = ConvertExistsConditions(where, builder.ClassPattern());
    builder.setWhereParts(where);
    builder.setSelectParts(QStringLiteral("物件番号,物件分類"));
    return builder.Build(false, false, QString());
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
    const QString value = andAt >= 0  ? valueBefore(where, start, andAt)
                          : orAt >= 0 ? valueBefore(where, start, orAt)
                                      : where.mid(start);
    if (value == QStringLiteral("12")) return where;
    QString result = where.left(at) + kAgeAtMost + where.mid(start);
    result.replace(QStringLiteral("AND  AND"), QStringLiteral("AND"));
    result = vb::Trim(result.remove(QStringLiteral("WHERE  AND")));
    if (result.startsWith(QStringLiteral("WHERE"))) result = vb::Trim(result.mid(5));
    return QStringLiteral("WHERE ") + result;
}

QString cBukkenSearchSqlConverter::ConvertPhotoCondition(const QString& where) {
    int start = where.indexOf(QStringLiteral("(物件番号 Not"));
    const bool negative = start >= 0;
    if (!negative) start = where.indexOf(QStringLiteral("(物件番号 IN"));
    if (start < 0) return where;
    const int close = where.indexOf(QStringLiteral(")))"), start);
    if (close < 0) vb::raise(kInvalidProcedureCall, kSource);
    const QString group = where.mid(start, close + 3 - start);

    QString pattern(kPhotoSlots, QLatin1Char('#'));
    QString publication;
    bool named = false;
    for (const QString& part : group.split(QStringLiteral("OR"))) {
        const int kindAt = part.indexOf(QStringLiteral("種類="));
        const QString kind = kindAt >= 0 ? part.mid(kindAt + 3, 1) : QString();
        QString order;
        const int orderAt = kind.isEmpty() ? -1 : part.indexOf(QStringLiteral("表示順="));
        if (orderAt >= 0) {
            const QString mark = part.indexOf(QStringLiteral("画像マスタ.画像公開"), orderAt) >= 0
                                     ? QStringLiteral("AND")
                                     : QStringLiteral(")");
            const int markAt = part.indexOf(mark, orderAt);
            if (markAt >= 0) order = vb::Trim(part.mid(orderAt + 4, markAt - orderAt - 4));
        }
        const int publicAt = part.indexOf(QStringLiteral("画像公開 = "));
        if (publicAt >= 0) publication = vb::Trim(part.mid(publicAt + 7, 1));
        if (kind.isEmpty() || order.isEmpty()) continue;
        pattern[photoSlotPosition(kind, order) - 1] = QLatin1Char('1');
        named = true;
    }
    QString replacement;
    if (named) {
        if (negative) pattern.replace(QLatin1Char('1'), QLatin1Char('0'));
        replacement = QStringLiteral("画像有無コード LIKE '") + pattern + QLatin1Char('\'');
    }
    if (!publication.isEmpty()) {
        const QString mode = vb::Val(publication) == 0 ? QStringLiteral("(画像公開方式=1 OR 画像公開方式=3)")
                                                       : QStringLiteral("(画像公開方式=2 OR 画像公開方式=3)");
        replacement = replacement.isEmpty() ? mode : replacement + QStringLiteral(" AND ") + mode;
    }
    if (replacement.isEmpty()) return where;
    QString result = where;
    return result.replace(group, replacement);
}

// The 1-based position of the slot in the picture pattern; orders beyond the slots share the last.
int cBukkenSearchSqlConverter::photoSlotPosition(const QString& kind, const QString& order) {
    const double number = vb::Val(order);
    if (number >= 21) return kPhotoSlots;
    const QString slot = cImageObject().PictureFolder(vb::CInt(vb::Val(kind)), vb::CLng(number));
    if (slot.isEmpty()) vb::raise(kInvalidProcedureCall, kSource);
    const int position = slot.toInt() + 1;
    if (position < 1 || position > kPhotoSlots) vb::raise(kInvalidProcedureCall, kSource);
    return position;
}

QString cBukkenSearchSqlConverter::ConvertBusWalkCondition(const QString& where) {
    static const std::array<QString, 3> kSuffixes{QString(), QStringLiteral("2"), QStringLiteral("3")};
    QString result = where;
    for (const QString& x : kSuffixes) {
        const QString bus = QStringLiteral("バス") + x + QStringLiteral("<=0");
        if (result.contains(bus))
            result.replace(bus, QStringLiteral("(") + bus + QStringLiteral(" OR バス") + x +
                                    QStringLiteral(" IS NULL)"));
    }
    for (const QString& x : kSuffixes) {
        const QString upper = QStringLiteral("徒歩") + x + QStringLiteral("<=");
        const QString lower = QStringLiteral("AND 徒歩") + x + QStringLiteral(">-1");
        const int upperAt = result.indexOf(upper);
        const int lowerAt = result.indexOf(lower);
        if (upperAt < 0 || lowerAt < 0) continue;
        const int from = upperAt + static_cast<int>(upper.size());
        if (lowerAt < from) vb::raise(kInvalidProcedureCall, kSource);
        const QString value = vb::Trim(result.mid(from, lowerAt - from));
        if (value.isEmpty()) continue;
        result.replace(upper + value + QLatin1Char(' ') + lower,
                       upper + value + QStringLiteral(" AND 徒歩") + x + QStringLiteral(" IS NOT NULL"));
    }
    return result;
}

QString cBukkenSearchSqlConverter::ConvertAddressCondition(const QString& where) {
    QString result = where;
    return result.replace(QStringLiteral("住所1 LIKE"), QStringLiteral("住所1&住所2 LIKE"));
}

int cBukkenSearchSqlConverter::GetClassPattern(const QString& where, const QString& sql) {
    if (sql.isEmpty()) return -1;
    if (sql.contains(QStringLiteral("T_取扱物件"))) return 0;
    if (!sql.contains(QStringLiteral("T_不要物件"))) return -1;
    const QString values = ExtractConditionValues(where, QStringLiteral("物件分類="));
    if (!values.isEmpty()) return ClassListToPattern(values);
    // Read for its check only: a non-digit after it fails the rewrite.
    ExtractConditionValues(where, QStringLiteral("物件分類<>"));
    return 7;
}

QString cBukkenSearchSqlConverter::ExtractConditionValues(const QString& text, const QString& condition) {
    QString copy = text;
    copy.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    QString result;
    for (int pass = 0; pass < 2; ++pass) {
        const int at = copy.indexOf(condition);
        if (at < 0) continue;
        const QString digit = copy.mid(at + condition.size(), 1);
        if (digit.isEmpty() || digit.at(0) < QLatin1Char('0') || digit.at(0) > QLatin1Char('9'))
            vb::raise(kTypeMismatch, kSource);
        if (!result.isEmpty()) result += QLatin1Char(',');
        result += digit;
        copy.remove(condition + digit);
    }
    return result;
}

int cBukkenSearchSqlConverter::ClassListToPattern(const QString& list) {
    int first = 0;
    int second = 0;
    for (const QString& element : list.split(QLatin1Char(','))) {
        if (element == QStringLiteral("0")) {
            first = 0;
            break;
        }
        if (element != QStringLiteral("1") && element != QStringLiteral("2") &&
            element != QStringLiteral("3"))
            continue;
        (first == 0 ? first : second) = element.toInt();
    }
    if (first == 0) return 0;
    const int low = std::min(first, second);
    const int high = std::max(first, second);
    if (low == 1 && high == 2) return 4;
    if (low == 1 && high == 3) return 5;
    if (low == 2 && high == 3) return 6;
    return first;
}

QString cBukkenSearchSqlConverter::ConvertExistsConditions(const QString& where, int classPattern) {
    const QString kind = classPattern == 0 ? QStringLiteral("取扱物件") : QStringLiteral("不要物件");
    const QString t = QStringLiteral("T_") + kind;
    const QString l = QStringLiteral("Q_") + kind + QStringLiteral("緯度経度");
    const QString h = QStringLiteral("Q_") + kind + QStringLiteral("価格履歴");
    const QString map = QStringLiteral("(SELECT * FROM 緯度経度マスタ WHERE 緯度経度マスタ.物件ID=") + t +
                        QStringLiteral(".物件番号");
    const QString price = QStringLiteral("(SELECT * FROM 価格履歴マスタ WHERE 価格履歴マスタ.物件No=") + t +
                          QStringLiteral(".物件番号");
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
    if (whereMatch.hasMatch()) headEnd = std::min(headEnd, static_cast<int>(whereMatch.capturedStart(1)));
    QString order = orderMatch.hasMatch() ? orderMatch.captured(1) : QString();
    QString where;
    if (whereMatch.hasMatch()) {
        where = whereMatch.captured(1);
        if (!order.isEmpty() && where.endsWith(order)) where.chop(order.size());
    }
    where.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    order.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (where.contains(QStringLiteral("携帯Email"))) {
        int start = where.indexOf(QStringLiteral("(Email"));
        if (start < 0) start = where.indexOf(QStringLiteral("(携帯Email"));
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
    if (likeAt >= 0) {
        const int from = likeAt + static_cast<int>(like.size());
        const int quote = group.indexOf(QLatin1Char('\''), from);
        const QString value = quote < 0 ? group.mid(from) : group.mid(from, quote - from);
        return group + QStringLiteral(" OR 携帯Email2 like '") + value +
               QStringLiteral("' OR 携帯Email3 like '") + value + QLatin1Char('\'');
    }
    if (group.contains(QStringLiteral("携帯Email <> \"\"")))
        return group + QStringLiteral(" OR 携帯Email2 <> \"\" OR 携帯Email3 <> \"\"");
    if (group.contains(QStringLiteral("携帯Email = \"\"")))
        return group + QStringLiteral(" AND 携帯Email2 = \"\" AND 携帯Email3 = \"\"");
    return group;
}
