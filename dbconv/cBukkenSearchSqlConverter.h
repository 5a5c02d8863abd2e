#pragma once

#include <QString>
#include <optional>

// Rewrites a saved property search of the old schema into a statement of the new search builder:
// keeps the old WHERE phrase, turns the old condition forms (building age, pictures, bus and walking
// times, address, map and price-history sub-queries) into the new ones, hands the kind and class
// terms over to the builder's own conditions and lets it make the statement, which is checked before
// it is returned. Text only; it never runs a statement.
class cBukkenSearchSqlConverter {
public:
    // The rewritten statement, or the old one unchanged when it names no property table or cannot be
    // rewritten.
    static QString Convert(const QString& sql);
    // The rewritten statement, the old one when it names no property table, and std::nullopt when it
    // names one but cannot be rewritten faithfully.
    static std::optional<QString> TryConvert(const QString& sql);
    // Customer searches on the first mobile address widened to the second and third.
    static QString ConvertMobileEmail(const QString& sql);

    static QString ConvertBuildAgeCondition(const QString& where);
    static QString ConvertPhotoCondition(const QString& where);
    static QString ConvertBusWalkCondition(const QString& where);
    static QString ConvertAddressCondition(const QString& where);
    // The builder's class pattern of the search: -1 for no property table, 0 for the current
    // listings; raises when the class conditions cannot be carried exactly.
    static int GetClassPattern(const QString& where, const QString& sql);
    static QString ConvertExistsConditions(const QString& where, int classPattern);

private:
    static QString convert(const QString& sql);
    static int photoSlotPosition(const QString& kind, const QString& order);
    static QString widenMobileGroup(const QString& group);
};
