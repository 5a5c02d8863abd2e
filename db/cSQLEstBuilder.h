#pragma once

#include "db/cSQLUtilities.h"
#include "db/cTextCollection.h"

#include <QString>
#include <QVariant>
#include <array>

// Assembles a property-search statement from its parts: adds the joins of the cost, agent and owner
// queries that the parts name, rebuilds the kind and class conditions and points the statement at the
// table (or union) of the class pattern. The statement is text only; it is never run here.
class cSQLEstBuilder {
public:
    cSQLEstBuilder();

    QString SelectParts() const { return selectParts_; }
    void setSelectParts(const QString& value);
    QString BaseFromParts() const { return baseFromParts_; }
    void setBaseFromParts(const QString& value);
    QString WhereParts() const { return whereParts_; }
    void setWhereParts(const QString& value);
    QString SortParts() const { return sortParts_; }
    void setSortParts(const QString& value);
    QString OrderParts() const { return orderParts_; }
    void setOrderParts(const QString& value);
    QString DefaultSortParts() const { return defaultSortParts_; }
    void setDefaultSortParts(const QString& value);

    int Syubetu() const { return utilities_.Syubetu(); }
    void setSyubetu(int value) { utilities_.setSyubetu(value); }
    int ClassPattern() const { return utilities_.ClassPattern(); }
    void setClassPattern(int value) { utilities_.setClassPattern(value); }
    int ClassGroup() const { return utilities_.ClassGroup(); }
    bool IsClassAll() const { return utilities_.IsClassAll(); }
    cSQLUtilities& Utilities() { return utilities_; }

    QString Build(bool allowMergeSort, bool allowDistinctUnion, const QString& keys);
    QString BuildWithoutClass(bool allowMergeSort, bool allowDistinctUnion, const QString& keys);

    void AddSelectPartsCollection(const QString& keys, const QString& flds);
    void RemoveSelectPartsCollection(const QString& keys);
    void EditSelectPartsCollection(const QString& keys, const QString& flds);
    void UseSelectPartsCollection(const QVariant& keys);
    QString GetSelectPartsCollection(const QVariant& keys) const;

private:
    static constexpr int kJoinCount = 7;
    using JoinFlags = std::array<bool, kJoinCount>;

    QString build(bool allowMergeSort, bool allowDistinctUnion, const QString& keys, bool withClass);
    QString AddPhraseKeyword(const QString& phrase, const QString& keyword) const;
    QString RemovePhraseKeyword(const QString& phrase, const QString& keyword) const;
    QString BuildFromPhrase(const QString& base, bool withSort) const;
    void CheckJoinTargets(const QString& text, JoinFlags& flags) const;

    cTextCollection selectLists_;
    cSQLUtilities utilities_;
    QString selectParts_;
    QString baseFromParts_;
    QString whereParts_;
    QString sortParts_;
    QString orderParts_;
    QString defaultSortParts_;
};
