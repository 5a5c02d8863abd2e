/*
 * Spreads rows of comma-separated names into a hash from name to row number, so that Find needs
 * one lookup and then picks the setting by kind.
 */
#include "layout/GridValidityTable.h"

GridValidityTable::GridValidityTable(std::initializer_list<Row> rows) : rows_(rows) {
    // A name standing in two rows ends up with the later one, because insert replaces the earlier
    // number.
    for (qsizetype r = 0; r < qsizetype(rows_.size()); ++r)
        for (const QString& name : QString::fromUtf16(rows_[r].names).split(u',')) rowOfName_.insert(name, r);
}

std::optional<GridSetting> GridValidityTable::Find(const QString& name, qint32 kind) const {
    const auto it = rowOfName_.constFind(name);
    if (it == rowOfName_.constEnd()) return std::nullopt;
    const Row& row = rows_[*it];
    // Kinds -1 and 4, for example, both take otherKinds.
    return kind >= 0 && kind < qint32(row.byKind.size()) ? row.byKind[kind] : row.otherKinds;
}

QStringList GridValidityTable::Names() const {
    QStringList names;
    for (const Row& row : rows_) names += QString::fromUtf16(row.names).split(u',');
    return names;
}
