/*
 * Converts the list layouts, the print title history and the drawing layouts from the old database
 * to the new one. Each list layout row keeps its columns, widths, display names and alignments as
 * four comma lists, which are brought into step in memory before they are written to the new row.
 * Drawing layouts are copied column by column from a fixed table of readings, shortened when the
 * old table has fewer columns. The title history goes through the shared table copy.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "convert/common/cZelkConvertCommon.h"
#include "dbconv/ColumnReader.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <array>

namespace {

const QString kLeft = QStringLiteral("左寄せ");
const QString kDefaultWidth = QStringLiteral("10");

// The list kinds whose layouts show property columns.
bool isPropertyList(qint32 kind) {
    // For other kinds NormalizeListItems keeps the column names as read, without the filter.
    return kind == 0 || kind == 1 || kind == 2 || kind == 5;
}

// The match is exact: a word with a blank beside it does not count and ends up left-aligned.
bool isAlignment(const QString& word) {
    return word == QStringLiteral("中央寄せ") || word == kLeft || word == QStringLiteral("右寄せ");
}

// The entry at a 0-based position, or the fallback when the list is shorter or the entry empty.
QString entryOr(const QStringList& list, qsizetype position, const QString& fallback) {
    const QString entry = position < list.size() ? list.at(position) : QString();
    return entry.isEmpty() ? fallback : entry;
}

// Copied straight across by Do一覧表. The four lists are not here because they must pass through
// NormalizeListItems first.
constexpr std::array<ColumnReading, 5> kLayoutHead{{
    {"区分", Reading::Number},
    {"種別", Reading::Number},
    {"印刷モード", Reading::Raw},
    {"パターン", Reading::Number},
    {"パターン名", Reading::Trimmed},
}};

// The split column must stay last: Do図面 leaves it out by cutting off the final entry.
constexpr std::array<ColumnReading, 10> kDrawingColumns{{
    {"マスタ", Reading::Raw},
    {"区分", Reading::Raw},
    {"既定", Reading::Raw},
    {"種別", Reading::Raw},
    {"パターン", Reading::Raw},
    {"パターン名", Reading::Raw},
    {"設定項目", Reading::Raw},
    {"設定項目表示名", Reading::Raw},
    {"表示位置", Reading::Raw},
    {"項目分割", Reading::Number},
}};

}  // namespace

// The four lists stay parallel: one entry per kept column. An empty width or display name is filled
// like a missing one, so that no kept column ends up without its entry.
void cZelkDbConvertCore::NormalizeListItems(qint32 kind, QString& columns, QString& widths, QString& names,
                                            QString& alignments) const {
    // One empty list leaves all four as they are, so the columns are not filtered either.
    if (columns.isEmpty() || widths.isEmpty() || names.isEmpty() || alignments.isEmpty()) return;
    const QStringList columnList = columns.split(QLatin1Char(','));
    const QStringList widthList = widths.split(QLatin1Char(','));
    const QStringList nameList = names.split(QLatin1Char(','));
    const QStringList alignmentList = alignments.split(QLatin1Char(','));
    QStringList keptColumns, keptWidths, keptNames, keptAlignments;
    for (qsizetype i = 0; i < columnList.size(); ++i) {
        const QString& read = columnList.at(i);
        const QString column = isPropertyList(kind) ? common_->FilterPropertyListColumn(read) : read;
        // The index counts the columns as read, so a dropped column takes its width, name and
        // alignment with it. With columns "A,B,C", widths "5,8" and B filtered out, A keeps 5 and
        // C, which has no width, gets 10: the result is "A,C" and "5,10".
        if (column.isEmpty()) continue;
        const QString alignment = i < alignmentList.size() ? alignmentList.at(i) : kLeft;
        keptColumns << column;
        keptWidths << entryOr(widthList, i, kDefaultWidth);
        // The fallback is the name as read, not the one the filter returned.
        keptNames << entryOr(nameList, i, read);
        keptAlignments << (isAlignment(alignment) ? alignment : kLeft);
    }
    // Entries beyond the last column are gone by now, and if no column was kept all four lists
    // become empty.
    columns = keptColumns.join(QLatin1Char(','));
    widths = keptWidths.join(QLatin1Char(','));
    names = keptNames.join(QLatin1Char(','));
    alignments = keptAlignments.join(QLatin1Char(','));
}

ProcedureResult cZelkDbConvertCore::Do一覧表() {
    const QString table = QStringLiteral("一覧表マスタ");
    return runTable(QStringLiteral("Do一覧表"), tableCaption(QStringLiteral("一覧表")), [&](bool& result) {
        convertRowsByRule(oldDb_, QStringLiteral("SELECT * FROM ") + table, newDb_, table,
                          [&](const jet::Recordset& from, jet::Recordset& to) {
                              ColumnReader::copy(from, to, kLayoutHead);
                              // Trims the whole list only; blanks next to an inner comma stay part
                              // of their entry.
                              const auto trimmed = [&](const char* column) {
                                  return vb::Trim(vb::Text(from.value(QString::fromUtf8(column))));
                              };
                              QString columns = trimmed("設定項目");
                              QString widths = trimmed("設定項目幅");
                              QString names = trimmed("設定項目表示名");
                              QString alignments = trimmed("設定項目位置");
                              // Text that does not start with a number gives 0, which counts as a
                              // property list, so its columns are filtered.
                              const qint32 kind =
                                  vb::CLng(vb::Val(vb::Text(from.value(QStringLiteral("区分")))));
                              NormalizeListItems(kind, columns, widths, names, alignments);
                              to.setValue(QStringLiteral("設定項目"), columns);
                              to.setValue(QStringLiteral("設定項目幅"), widths);
                              to.setValue(QStringLiteral("設定項目表示名"), names);
                              to.setValue(QStringLiteral("設定項目位置"), alignments);
                              to.setValue(QStringLiteral("用紙方向"), from.value(QStringLiteral("用紙方向")));
                          });
        // Reached only after the row loop has ended; an exception in it skips this line.
        result = true;
    });
}

ProcedureResult cZelkDbConvertCore::Do印刷タイトル履歴() {
    return copyListedTable(QStringLiteral("Do印刷タイトル履歴"));
}

// Names are compared as text, so a difference in case still counts as the same column.
bool cZelkDbConvertCore::TableHasField(jet::Database& db, const QString& table, const QString& column) const {
    for (const jet::Field& field : db.TableDefs(table).Fields()) {
        if (vb::StrComp(field.Name(), column, vb::Compare::Text) == 0) return true;
    }
    return false;
}

// Early old tables lack the split column: their layouts were all of one part.
ProcedureResult cZelkDbConvertCore::Do図面() {
    const QString table = QStringLiteral("図面マスタ");
    return runTable(QStringLiteral("Do図面"), tableCaption(QStringLiteral("図面")), [&](bool& result) {
        // Asked once, before the loop, as the answer holds for every row of the table.
        const bool hasSplit = TableHasField(oldDb_, table, QStringLiteral("項目分割"));
        const std::span<const ColumnReading> columns =
            hasSplit ? std::span<const ColumnReading>(kDrawingColumns)
                     : std::span<const ColumnReading>(kDrawingColumns).first(kDrawingColumns.size() - 1);
        convertRowsByRule(oldDb_, QStringLiteral("SELECT * FROM 図面マスタ ORDER BY パターン"), newDb_, table,
                          [&](const jet::Recordset& from, jet::Recordset& to) {
                              ColumnReader::copy(from, to, columns);
                              // The shortened reading list never touches this column, so the value
                              // 1 is set here.
                              if (!hasSplit) to.setValue(QStringLiteral("項目分割"), 1);
                          });
        result = true;
    });
}
