/*
 * Carries saved searches and fixed keys over row by row, rewriting the stored search statements
 * where that is possible. Both converters clear the new table, walk the old one and send
 * statements through rewriteSavedSearch, which returns either the rewritten text or the original
 * and counts the originals in kept. That count covers one table and goes to reportKeptSearches
 * after the loop. A statement kept as it was does not make the step fail; it shows up only in the
 * log and the result text.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "dbconv/cBukkenSearchSqlConverter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"

namespace {

QString bracketed(const QString& table) {
    return QLatin1Char('[') + table + QLatin1Char(']');
}

// Null counts as a search on properties, like True: only a mode of False keeps its statement.
bool isPropertyMode(const QVariant& mode) {
    // Null is tested on its own first, so the answer for it does not depend on what number its
    // text would give. A mode whose text reads as 0 is the one case that returns false.
    return vb::IsNull(mode) || vb::Val(vb::Text(mode)) != 0;
}

}  // namespace

// Gives back a plain string, with no sign of whether the statement was rewritten;
// rewriteSavedSearch calls TryConvert to learn that.
QString cZelkDbConvertCore::ConvertBukkenSearchSql(const QString& sql) const {
    return cBukkenSearchSqlConverter::Convert(sql);
}

QString cZelkDbConvertCore::ConvertMobileEmailSql(const QString& sql) const {
    return cBukkenSearchSqlConverter::ConvertMobileEmail(sql);
}

// A statement that cannot be rewritten faithfully is stored as it was, with a warning naming its row,
// so that the user can review the search after the migration.
QString cZelkDbConvertCore::rewriteSavedSearch(const QString& sql, const QString& table, const QString& key,
                                               qint32& kept) {
    const std::optional<QString> rewritten = cBukkenSearchSqlConverter::TryConvert(sql);
    if (rewritten) return *rewritten;
    // The caller's counter goes up once per statement kept. With 3 property searches of which 1
    // cannot be rewritten, all 3 rows are still written, kept ends at 1 and the result text gets
    // one notice for the table.
    ++kept;
    Logger().WarnOut(label(QStringLiteral("ConvertBukkenSearchSql")) + QLatin1Char(' ') + table +
                     QStringLiteral(" キー:") + key +
                     QStringLiteral(" 検索条件を書き換えられないため元のまま保存しました"));
    return sql;
}

void cZelkDbConvertCore::reportKeptSearches(const QString& table, qint32 kept) {
    if (kept == 0) return;
    // Two lines, each fitting the result box without scrolling sideways.
    ResultText().AppendLine(table + QStringLiteral(": 書き換えられず元のまま保存した検索条件 ") +
                            QString::number(kept) + QStringLiteral(" 件"));
    ResultText().AppendLine(QStringLiteral("  (移行後に確認してください)"));
}

ProcedureResult cZelkDbConvertCore::Do検索条件() {
    return runTable(QStringLiteral("Do検索条件"), tableCaption(QStringLiteral("検索条件")),
                    [&](bool& result) {
                        const QString plain = QStringLiteral("検索条件マスタ");
                        for (const QString& table : oldBranchTables(plain)) {
                            // A branch table may exist in the old database only. It then gets the
                            // plain table's definition here, because convertSearchTable clears and
                            // opens it straight away.
                            if (!utilities_->TableExists(newDb_, table))
                                utilities_->CopyTableDefinition(newDb_, plain, table, false);
                            Logger().DebugOut(table);
                            convertSearchTable(table);
                        }
                        // Reached once every table has been walked, also when there were none or
                        // when statements were kept. An exception on the way skips it.
                        result = true;
                    });
}

void cZelkDbConvertCore::convertSearchTable(const QString& table) {
    const qint32 total = utilities_->GetRecordCount(oldDb_, bracketed(table));
    // Cleared before the copy, since every old row is added anew: a second run would otherwise
    // double the rows.
    utilities_->ClearTable(newDb_, bracketed(table), QString());
    jet::Recordset source = oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table));
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table));
    qint32 done = 0;
    qint32 kept = 0;
    while (!source.Eof()) {
        // Reads from the source's current row, so every use has to come before MoveNext.
        const auto in = [&](const char* name) { return source.value(QString::fromUtf8(name)); };
        target.AddNew();
        target.setValue(QStringLiteral("番号"), in("番号"));
        target.setValue(QStringLiteral("タイトル"), ColumnReader::trimmed(in("タイトル")));
        target.setValue(QStringLiteral("並び順"), ColumnReader::number(in("並び順")));
        target.setValue(QStringLiteral("物件モード"), in("物件モード"));
        target.setValue(QStringLiteral("ページ公開"), in("ページ公開"));
        target.setValue(QStringLiteral("表示名"), ColumnReader::trimmed(in("表示名")));
        target.setValue(QStringLiteral("ファイル名"), ColumnReader::trimmed(in("ファイル名")));
        target.setValue(QStringLiteral("HP表示"), in("HP表示"));
        target.setValue(QStringLiteral("物件種別"), ColumnReader::number(in("物件種別")));
        target.setValue(QStringLiteral("物件種目コード"), vb::Text(in("物件種目コード")));
        // Taken as text once and used on both paths. A row outside property mode stores it
        // untouched and does not raise kept.
        const QString sql = vb::Text(in("検索SQL"));
        target.setValue(QStringLiteral("検索SQL"),
                        isPropertyMode(in("物件モード"))
                            ? rewriteSavedSearch(sql, table, vb::Text(in("番号")), kept)
                            : sql);
        target.setValue(QStringLiteral("グループ番号"), ColumnReader::number(in("グループ番号")));
        target.setValue(QStringLiteral("Title"), vb::Text(in("Title")));
        target.setValue(QStringLiteral("description"), vb::Text(in("description")));
        target.setValue(QStringLiteral("keywords"), vb::Text(in("keywords")));
        target.setValue(QStringLiteral("分類"), ColumnReader::number(in("分類")));
        target.Update();
        source.MoveNext();
        reportRowProgress(total, ++done, RowBar::EmptyUncapped);
    }
    Logger().InfoOut(table + QStringLiteral(" - count:") + QString::number(done));
    reportKeptSearches(table, kept);
}

ProcedureResult cZelkDbConvertCore::Do固定キー() {
    return runTable(QStringLiteral("Do固定キー"), tableCaption(QStringLiteral("固定キー")),
                    [&](bool& result) {
                        convertFixedKeys();
                        result = true;
                    });
}

void cZelkDbConvertCore::convertFixedKeys() {
    const QString table = QStringLiteral("固定キーマスタ");
    const qint32 total = utilities_->GetRecordCount(oldDb_, table);
    utilities_->ClearTable(newDb_, table, QString());
    jet::Recordset source = oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM 固定キーマスタ"));
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM 固定キーマスタ"));
    qint32 done = 0;
    qint32 kept = 0;
    while (!source.Eof()) {
        target.AddNew();
        // The old id is written explicitly, which is why the counter is adjusted after the loop.
        target.setValue(QStringLiteral("オートNo"), source.value(QStringLiteral("オートNo")));
        target.setValue(QStringLiteral("固定キー名称"),
                        ColumnReader::trimmed(source.value(QStringLiteral("固定キー名称"))));
        target.setValue(QStringLiteral("固定キー"),
                        ColumnReader::trimmed(source.value(QStringLiteral("固定キー"))));
        // No mode decides here, unlike in convertSearchTable: each fixed key's definition goes
        // through the rewrite, and the old オートNo names the row in a warning.
        target.setValue(QStringLiteral("固定キー定義"),
                        rewriteSavedSearch(vb::Text(source.value(QStringLiteral("固定キー定義"))), table,
                                           vb::Text(source.value(QStringLiteral("オートNo"))), kept));
        target.setValue(QStringLiteral("モード"),
                        ColumnReader::number(source.value(QStringLiteral("モード"))));
        target.Update();
        source.MoveNext();
        reportRowProgress(total, ++done, RowBar::EmptyUncapped);
    }
    Logger().InfoOut(table + QStringLiteral(" - count:") + QString::number(done));
    reportKeptSearches(table, kept);
    // Both recordsets are closed first, so that neither still holds the table when its counter is
    // adjusted.
    source.Close();
    target.Close();
    utilities_->AdjustAutoNumberSeekCounter(newDb_, table, QStringLiteral("オートNo"));
}
