#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

// Valid (list of one property class) and ValidAll (list of all classes) of a column: 1 shown,
// 0 offered but not shown, -1 not offered.
struct GridSetting {
    qint32 Valid = 0;
    qint32 ValidAll = 0;
    bool operator==(const GridSetting&) const = default;
};

inline constexpr GridSetting kGridShown{1, 1};
inline constexpr GridSetting kGridOffered{0, 0};
inline constexpr GridSetting kGridNotOffered{-1, -1};
inline constexpr GridSetting kGridShownInOneClass{1, 0};

// Column settings by column name and property kind, written as rows of comma-separated names that
// share their settings. Names compare exactly.
class GridValidityTable {
public:
    struct Row {
        const char16_t* names;
        // Kinds 0 居住用, 1 事業用, 2 駐車場, 3 all kinds.
        std::array<GridSetting, 4> byKind;
        // Any other kind.
        GridSetting otherKinds;
    };

    GridValidityTable(std::initializer_list<Row> rows);

    // The row's setting for the kind; none when no row names the column.
    std::optional<GridSetting> Find(const QString& name, qint32 kind) const;
    // Every name the table lists, row by row.
    QStringList Names() const;

    // A row whose setting is the same for every kind.
    static Row same(const char16_t* names, GridSetting s) { return {names, {s, s, s, s}, s}; }

private:
    std::vector<Row> rows_;
    QHash<QString, qsizetype> rowOfName_;
};
