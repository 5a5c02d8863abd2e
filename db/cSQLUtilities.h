/*
 * Declares text-in, text-out work on SQL whose only state is two integer settings and a keyed
 * store of query texts. Outside the constructor, the two setters and the calls that add, remove or
 * edit stored queries, the methods are const or static: they hand back a new text, number or flag,
 * or fill the caller's references, and leave the settings and the store unchanged.
 */
#pragma once

#include "db/cTextCollection.h"

#include <QString>
#include <QStringList>

// Text work on property-search statements: cutting them into phrases, reading and rebuilding the kind
// (種別) and class (物件分類) conditions, pointing them at the property table of a class, joining phrases
// and sort orders. Never runs a statement. Holds a store of ready-made property queries.
class cSQLUtilities {
public:
    cSQLUtilities();

    void AddQueryCollection(const QString& keys, const QString& sql);
    void RemoveQueryCollection(const QString& keys);
    void EditQueryCollection(const QString& keys, const QString& sql);
    QString GetQueryCollection(const QString& keys) const;

    int Syubetu() const { return syubetu_; }
    void setSyubetu(int value) { syubetu_ = value; }
    int ClassPattern() const { return classPattern_; }
    void setClassPattern(int value) { classPattern_ = value; }
    int ClassGroup() const;
    // Asks ClassGroup() afresh on each call instead of keeping a flag, so the answer cannot fall
    // out of step with it.
    bool IsClassAll() const { return ClassGroup() == 2; }

    int GetSyubetuValueQuery(const QString& sql) const;
    int GetClassValueQuery(const QString& sql) const;
    QString RebuildClass(const QString& sql, bool distinctUnion) const;
    QString ChangeTableFromClass(const QString& sql, bool distinctUnion) const;

    int HasToken(const QString& sql, const QString& token) const;
    bool HasSubQuery(const QString& sql, int targetPos, int StartPos) const;

    // sortStr comes by value, so the method can rework its own copy while the caller's text stays
    // as it was.
    QString MergeSortOrder(const QString& sql, QString sortStr, const QString& orderStr,
                           const QString& defsortStr) const;
    QString JoinSortOrder(const QString& sortStr, const QString& orderStr, const QString& defsortStr) const;
    void SplitSortOrder(const QString& sortOrderStr, QString& sortStr, QString& orderStr) const;
    QString RemoveSortOrder(const QString& sql) const;
    QString RemoveWhereSortOrder(const QString& sql) const;
    QString MergeQuery(const QString& selectStr, const QString& fromStr, const QString& whereStr,
                       const QString& sortStr, const QString& selectStr2, const QString& fromStr2,
                       bool distinctFlg) const;

    QStringList GetUnionPhrase(const QString& sql) const;
    QString GetSelectPhrase(const QString& sql) const;
    QString GetFromPhrase(const QString& sql) const;
    QString GetWherePhrase(const QString& sql) const;
    QString GetSortOrderPhrase(const QString& sql) const;
    int SearchToken(const QString& src, const QStringList& token) const;

private:
    QString RemoveConditions(const QString& text, const QString& tokens, QChar separator) const;
    QString removeComparisons(QString text, const QString& token, QChar separator) const;
    QString phraseBetween(const QString& sql, const QStringList& start, const QStringList& stop) const;
    QString conditionLink(const QString& s) const;
    // Static, so it has no object to work on and fills just the collection passed in; adding a key
    // there twice raises 457.
    static void fillBaseQueries(cTextCollection& queries);

    // Keys compare without regard to case, so "Base" and "BASE" name one entry and cannot both be
    // stored.
    cTextCollection queries_;
    int syubetu_ = 0;
    int classPattern_ = 0;
};
