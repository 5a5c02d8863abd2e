/*
 * Puts a property-search statement together as text from stored select, from, where, sort and
 * order parts. Build and BuildWithoutClass share one path: the parts get their keywords,
 * BuildFromPhrase adds the joins whose columns the parts name, the utilities member sets class
 * conditions and table names, and the sort is appended last. The setters strip line breaks and
 * fill in defaults for an empty select, from or sort. A select list named by keys replaces the
 * stored select part and stays in place for later builds.
 */
#include "db/cSQLEstBuilder.h"

#include "db/SqlScan.h"
#include "platform/vb/Strings.h"

using vb::Compare;

namespace {

const QString kDefaultSelect = QStringLiteral("物件番号,物件分類");
const QString kDefaultFrom = QStringLiteral("T_取扱物件");
const QString kDefaultSort = QStringLiteral("物件番号");

// Line breaks are deleted, not turned into blanks, so words on two lines need a blank of their own
// between them.
QString cleaned(const QString& s) {
    return vb::Trim(vb::Replace(s, QStringLiteral("\r\n"), QString()));
}

QString cleanedOr(const QString& s, const QString& fallback) {
    const QString c = cleaned(s);
    return c.isEmpty() ? fallback : c;
}

// One trigger found in a part is enough to take the join; a null second trigger means there is
// just one. The rows of kJoins match JoinFlags by index, so a new row needs kJoinCount raised with
// it.
struct Join {
    const char* triggers[2];
    const char* text;
};

// Always taken in this order.
const Join kJoins[] = {
    {{"諸費用額1", "諸費用名1"},
     " LEFT JOIN Q_取扱物件諸費用1 ON T_取扱物件.物件番号=Q_取扱物件諸費用1.諸費用物件番号1"},
    {{"諸費用額2", "諸費用名2"},
     " LEFT JOIN Q_取扱物件諸費用2 ON T_取扱物件.物件番号=Q_取扱物件諸費用2.諸費用物件番号2"},
    {{"諸費用額3", "諸費用名3"},
     " LEFT JOIN Q_取扱物件諸費用3 ON T_取扱物件.物件番号=Q_取扱物件諸費用3.諸費用物件番号3"},
    {{"諸費用額4", "諸費用名4"},
     " LEFT JOIN Q_取扱物件諸費用4 ON T_取扱物件.物件番号=Q_取扱物件諸費用4.諸費用物件番号4"},
    {{"元付業者", nullptr}, " LEFT JOIN Q_元付業者 ON T_取扱物件.元付業者No=Q_元付業者.元付業者番号"},
    {{"客付業者", nullptr}, " LEFT JOIN Q_客付業者 ON T_取扱物件.客付業者No=Q_客付業者.客付業者番号"},
    {{"オーナー", nullptr}, " LEFT JOIN Q_オーナー ON T_取扱物件.オーナーNo=Q_オーナー.オーナー番号"},
};

}  // namespace

cSQLEstBuilder::cSQLEstBuilder()
    : selectParts_(kDefaultSelect),
      baseFromParts_(kDefaultFrom),
      sortParts_(kDefaultSort),
      orderParts_(QStringLiteral("ASC")),
      defaultSortParts_(kDefaultSort) {}

void cSQLEstBuilder::setSelectParts(const QString& value) {
    selectParts_ = cleanedOr(value, kDefaultSelect);
}

void cSQLEstBuilder::setBaseFromParts(const QString& value) {
    baseFromParts_ = cleanedOr(value, kDefaultFrom);
}

void cSQLEstBuilder::setWhereParts(const QString& value) {
    whereParts_ = cleaned(value);
}

void cSQLEstBuilder::setSortParts(const QString& value) {
    sortParts_ = cleanedOr(value, kDefaultSort);
}

// An empty order stays empty, unlike select, from and sort; the sort columns then carry no
// direction word.
void cSQLEstBuilder::setOrderParts(const QString& value) {
    orderParts_ = cleaned(value);
}

void cSQLEstBuilder::setDefaultSortParts(const QString& value) {
    defaultSortParts_ = cleaned(value);
}

QString cSQLEstBuilder::Build(bool allowMergeSort, bool allowDistinctUnion, const QString& keys) {
    return build(allowMergeSort, allowDistinctUnion, keys, true);
}

QString cSQLEstBuilder::BuildWithoutClass(bool allowMergeSort, bool allowDistinctUnion, const QString& keys) {
    return build(allowMergeSort, allowDistinctUnion, keys, false);
}

QString cSQLEstBuilder::build(bool allowMergeSort, bool allowDistinctUnion, const QString& keys,
                              bool withClass) {
    if (!keys.isEmpty()) UseSelectPartsCollection(keys);
    const QString select = AddPhraseKeyword(selectParts_, QStringLiteral("SELECT"));

    QString where = whereParts_;
    QString grouping;
    // A GROUP BY inside the where part is split off so that WHERE goes before real conditions
    // only: "賃料>5 GROUP BY 種別" gives "WHERE 賃料>5 GROUP BY 種別", while a part that is just a GROUP
    // BY gets no WHERE.
    const int group = utilities_.SearchToken(where, {QStringLiteral("GROUP BY")});
    if (group > 0) {
        grouping = vb::Trim(vb::Mid(where, group));
        where = vb::Replace(where, grouping, QString());
    }
    QString wherePhrase = AddPhraseKeyword(where, QStringLiteral("WHERE"));
    if (!grouping.isEmpty())
        wherePhrase = wherePhrase.isEmpty() ? grouping : wherePhrase + QLatin1Char(' ') + grouping;

    const QString sort = RemovePhraseKeyword(sortParts_, QStringLiteral("ORDER BY"));
    const QString from = BuildFromPhrase(baseFromParts_, allowMergeSort);
    QString sql = utilities_.MergeQuery(vb::Trim(select), vb::Trim(from), vb::Trim(wherePhrase), QString(),
                                        QString(), QString(), false);
    // MergeQuery got no second select, so a union can arise only here, for class pattern 8.
    sql = withClass ? utilities_.RebuildClass(sql, allowDistinctUnion)
                    : utilities_.ChangeTableFromClass(sql, allowDistinctUnion);
    // Must follow the class step: RebuildClass cuts off an ORDER BY, and a union takes one ORDER
    // BY for both halves.
    if (allowMergeSort) sql = utilities_.MergeSortOrder(sql, sort, orderParts_, defaultSortParts_);
    return sql;
}

void cSQLEstBuilder::AddSelectPartsCollection(const QString& keys, const QString& flds) {
    selectLists_.Add(keys, flds);
}

void cSQLEstBuilder::RemoveSelectPartsCollection(const QString& keys) {
    if (selectLists_.Count() > 0) selectLists_.Remove(keys);
}

void cSQLEstBuilder::EditSelectPartsCollection(const QString& keys, const QString& flds) {
    RemoveSelectPartsCollection(keys);
    AddSelectPartsCollection(keys, flds);
}

// Writes past setSelectParts, so no default is filled in: with no lists stored the select part
// becomes empty.
void cSQLEstBuilder::UseSelectPartsCollection(const QVariant& keys) {
    selectParts_ = GetSelectPartsCollection(keys);
}

QString cSQLEstBuilder::GetSelectPartsCollection(const QVariant& keys) const {
    if (selectLists_.Count() == 0) return QString();
    return selectLists_.Item(keys);
}

QString cSQLEstBuilder::AddPhraseKeyword(const QString& phrase, const QString& keyword) const {
    if (phrase.isEmpty()) return QString();
    if (vb::StrComp(vb::Left(phrase, vb::Len(keyword)), keyword, Compare::Text) == 0) return vb::Trim(phrase);
    return vb::Trim(keyword + QLatin1Char(' ') + phrase);
}

QString cSQLEstBuilder::RemovePhraseKeyword(const QString& phrase, const QString& keyword) const {
    if (vb::StrComp(vb::Left(phrase, vb::Len(keyword)), keyword, Compare::Text) == 0) {
        return vb::Trim(vb::Mid(phrase, vb::Len(keyword) + 1));
    }
    return vb::Trim(phrase);
}

// A word inside a quoted literal names no column.
void cSQLEstBuilder::CheckJoinTargets(const QString& text, JoinFlags& flags) const {
    // Flags are set but not cleared here, so calls for several parts add up. A match inside a
    // longer name counts too: 元付業者No brings in the Q_元付業者 join.
    const QString seen = SqlScan::OutsideLiterals(text);
    for (int i = 0; i < kJoinCount; ++i) {
        for (const char* trigger : kJoins[i].triggers) {
            if (trigger != nullptr && vb::InStr(seen, QString::fromUtf8(trigger)) > 0) flags[i] = true;
        }
    }
}

QString cSQLEstBuilder::BuildFromPhrase(const QString& base, bool withSort) const {
    JoinFlags flags{};
    if (!selectParts_.isEmpty()) CheckJoinTargets(selectParts_, flags);
    if (!whereParts_.isEmpty()) CheckJoinTargets(whereParts_, flags);
    // Sort columns need their joins only when the sort will be merged into the statement.
    if (!sortParts_.isEmpty() && withSort) CheckJoinTargets(sortParts_, flags);

    QString opening;
    QString joins;
    for (int i = 0; i < kJoinCount; ++i) {
        if (!flags[i]) continue;
        // Jet SQL wants several joins nested in brackets, so each join after the first wraps what
        // stands before it: two joins A and B give "(T_取扱物件 LEFT JOIN A) LEFT JOIN B".
        if (!joins.isEmpty()) {
            opening += QLatin1Char('(');
            joins += QLatin1Char(')');
        }
        joins += QString::fromUtf8(kJoins[i].text);
    }
    // A base that already joins tables counts as one more level and gets its own innermost
    // brackets.
    if (vb::InStr(base, QStringLiteral("JOIN"), Compare::Text) > 0 && !joins.isEmpty()) {
        opening += QLatin1Char('(');
        joins.prepend(QLatin1Char(')'));
    }
    return QStringLiteral(" FROM ") + opening + base + joins;
}
