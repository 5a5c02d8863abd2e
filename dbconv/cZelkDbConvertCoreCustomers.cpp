/*
 * Converts customers, their wishes and the sent lists, each of which can exist once per branch
 * under a numbered table name. The three procedures describe their work in a BranchWalk: source
 * clause, row writer and optional hooks around a table. walkBranchTables finds the old tables and
 * creates new ones where absent, and convertBranchTable empties and refills each. Wishes without a
 * criterion are filtered out in SQL and counted afterwards, and sent rows also get company and
 * department from their own branch's customers. A branch that lacks a table is noted as a
 * shortfall.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnCopy.h"
#include "dbconv/ColumnReader.h"
#include "dbconv/KeyedRows.h"
#include "platform/jet/EngineError.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"
#include "services/mShlwVB.h"

#include <QStringList>

namespace {

const QString kSource = QStringLiteral("cZelkDbConvertCore");

// An entry holds one name and one reading, so a column is read and written under the same name; a
// column named differently on the two sides cannot be expressed here.
constexpr ColumnReading kCustomerColumns[] = {
    {"顧客種別", Reading::Number},
    {"顧客番号", Reading::Raw},
    {"顧客コード", Reading::Trimmed},
    {"即入居", Reading::Raw},
    {"入居年月", Reading::Trimmed},
    {"登録日", Reading::Trimmed},
    {"氏名", Reading::OneLine},
    {"性別", Reading::Trimmed},
    {"年齢", Reading::Number},
    {"人員", Reading::Number},
    {"ランク", Reading::Trimmed},
    {"氏名フリガナ", Reading::Trimmed},
    {"Email", Reading::OneLine},
    {"Email2", Reading::OneLine},
    {"Email3", Reading::OneLine},
    {"Tel", Reading::Trimmed},
    {"Fax", Reading::Trimmed},
    {"携帯電話", Reading::Trimmed},
    {"携帯送信", Reading::Raw},
    {"携帯Email", Reading::OneLine},
    {"契約形態", Reading::Trimmed},
    {"職業", Reading::Trimmed},
    {"業種", Reading::Trimmed},
    {"会社_学校名", Reading::Trimmed},
    {"部署名", Reading::Trimmed},
    {"役職", Reading::Trimmed},
    {"来店", Reading::Trimmed},
    {"理由", Reading::Trimmed},
    {"郵便番号", Reading::Trimmed},
    {"住所", Reading::Trimmed},
    {"早期入居", Reading::Trimmed},
    {"早期可能日", Reading::Trimmed},
    {"相場可", Reading::Raw},
    {"メモ", Reading::Trimmed},
    {"接客履歴", Reading::Trimmed},
    {"最終メール送信日", Reading::Trimmed},
    {"最終帯送信日", Reading::Trimmed},
    {"最終図面送信日", Reading::Trimmed},
    {"最終原紙送信日", Reading::Trimmed},
    {"最終間取送信日", Reading::Trimmed},
    {"最終写真送信日", Reading::Trimmed},
    {"最終地図送信日", Reading::Trimmed},
    {"最終FAX送信日", Reading::Trimmed},
    {"担当者", Reading::Trimmed},
    {"成約日", Reading::Trimmed},
    {"Email送信", Reading::Raw},
    {"Email送信2", Reading::Raw},
    {"Email送信3", Reading::Raw},
    {"成約物件番号", Reading::Raw},
    {"生年月日", Reading::Trimmed},
    {"編集日", Reading::Raw},
    {"接客状況コード", Reading::Flag200},
    {"接客状況", Reading::Raw},
    {"フリー1", Reading::Trimmed},
    {"フリー2", Reading::Trimmed},
    {"フリー3", Reading::Trimmed},
    {"旧住所", Reading::Trimmed},
    {"入居日", Reading::Trimmed},
    {"携帯Email2", Reading::Trimmed},
    {"携帯Email3", Reading::Trimmed},
    {"携帯送信2", Reading::Raw},
    {"携帯送信3", Reading::Raw},
    {"URL", Reading::Trimmed},
};

// 築年数 is absent because there is no old value to read; Do顧客希望 sets it after the listed columns.
constexpr ColumnReading kWishColumns[] = {
    {"顧客番号", Reading::Number},
    {"希望番号", Reading::Number},
    {"物件種別", Reading::Number},
    {"沿線", Reading::Text},
    {"沿線番号", Reading::Number},
    {"駅名min", Reading::Text},
    {"駅番号min", Reading::Number},
    {"駅名max", Reading::Text},
    {"駅番号max", Reading::Number},
    {"バス", Reading::Text},
    {"徒歩min", Reading::Number},
    {"徒歩max", Reading::Number},
    {"賃料min", Reading::Number},
    {"賃料max", Reading::Number},
    {"坪賃料min", Reading::Number},
    {"坪賃料max", Reading::Number},
    {"タイプ", Reading::Text},
    {"間取min", Reading::Raw},
    {"間取max", Reading::Raw},
    {"築年月min", Reading::Trimmed},
    {"築年月max", Reading::Trimmed},
    {"面積min", Reading::Number},
    {"面積max", Reading::Number},
    {"面積単位", Reading::Text},
    {"階数min", Reading::Number},
    {"階数max", Reading::Number},
    {"郵便番号", Reading::Trimmed},
    {"住所", Reading::Trimmed},
    {"種目コード", Reading::TrimmedFlag2},
    {"特選コード", Reading::TrimmedFlag200},
    {"特色コード", Reading::TrimmedFlag200},
    {"駐車場料金込み", Reading::Raw},
    {"共益費_管理費込み", Reading::Raw},
    {"区分", Reading::Text},
    {"距離", Reading::Number},
    {"小学校区", Reading::Text},
    {"中学校区", Reading::Text},
    {"評価点min", Reading::Raw},
    {"評価点max", Reading::Raw},
};

// 築年数 is new in Ver.7; a converted wish leaves the building age open.
constexpr qint16 kAnyBuildingAge = -1;

// 会社_学校名 and 部署名 are absent because SetKinmu supplies them. 顧客番号 must stay in the list: SetKinmu
// reads it back from the new row to find the customer.
constexpr ColumnReading kSentColumns[] = {
    {"顧客番号", Reading::Number},  {"顧客コード", Reading::Text},
    {"氏名", Reading::Text},        {"物件番号", Reading::Number},
    {"希望番号", Reading::Number},  {"物件種別", Reading::Number},
    {"物件名", Reading::Text},      {"住所1", Reading::Text},
    {"面積", Reading::Text},        {"賃料", Reading::Text},
    {"業者名", Reading::Text},      {"業者Tel", Reading::Text},
    {"特色", Reading::Raw},         {"ランク", Reading::Text},
    {"案内", Reading::Raw},         {"再送", Reading::Raw},
    {"帯送信", Reading::Text},      {"図面送信", Reading::Text},
    {"原紙送信", Reading::Text},    {"間取送信", Reading::Text},
    {"写真送信", Reading::Text},    {"地図送信", Reading::Text},
    {"FAX送信", Reading::Text},     {"物件コード", Reading::Text},
    {"部屋止め送信", Reading::Raw}, {"成約済送信", Reading::Raw},
    {"商談中送信", Reading::Raw},   {"賃料変更送信回数", Reading::Number},
    {"賃料変更Flg", Reading::Raw},  {"小学校区", Reading::Text},
    {"中学校区", Reading::Text},    {"和暦築年月", Reading::Text},
    {"西暦築年月", Reading::Text},  {"オーナー名", Reading::Text},
    {"オーナーTel", Reading::Text}, {"評価点", Reading::Number},
};

// The pieces that all hold when a wish sets no criterion; 徒歩min takes no part.
constexpr const char* kEmptyWishPieces[] = {
    "(種目コード='00'",
    "賃料min<0",
    "賃料max<0",
    "(坪賃料min<0 OR (物件種別=0 AND 坪賃料min=0))",
    "(坪賃料max<0 OR (物件種別=0 AND 坪賃料max=0))",
    "間取min<0",
    "間取max<0",
    "面積min<=0",
    "面積max<=0",
    "沿線番号<0",
    "駅番号min<0",
    "駅番号max<0",
    "(バス='' OR バス IS NULL)",
    "徒歩max<0",
    "距離<0",
    "(郵便番号='' OR 郵便番号 IS NULL)",
    "(住所='' OR 住所 IS NULL)",
    "(区分='' OR 区分 IS NULL)",
    "階数min=0",
    "階数max=0",
    "(築年月min='' OR 築年月min IS NULL)",
    "(築年月max='' OR 築年月max IS NULL)",
    "(小学校区='' OR 小学校区 IS NULL)",
    "(中学校区='' OR 中学校区 IS NULL)",
    "評価点min=-1",
    "評価点max=-1",
};

QString bracketed(const QString& table) {
    // Jet SQL takes a bracketed name as one identifier, so digits or special characters in a table
    // name do not break the statement.
    return QLatin1Char('[') + table + QLatin1Char(']');
}

}  // namespace

// Builds the condition for wishes that are not converted, in the form (A AND B AND ...) OR
// 物件種別=-1. Do顧客希望 puts it inside NOT ( ), so the text must stay a complete expression with
// balanced parentheses.
QString cZelkDbConvertCore::MakeEmptyKiboCondition() {
    QStringList pieces;
    // One set criterion keeps a wish: with 賃料max=80000 the piece 賃料max<0 is false, and so is the
    // whole AND, even if another piece is Null. For 坪賃料min and 坪賃料max, 0 counts as unset only when
    // 物件種別 is 0; for other kinds only a negative value does.
    for (const char* piece : kEmptyWishPieces) pieces << QString::fromUtf8(piece);
    // Both codes are compared as whole strings, so only a value of exactly 200 zeros counts as
    // nothing chosen; a single 1 in it makes the wish worth keeping.
    const QString zeros(200, QLatin1Char('0'));
    pieces << QStringLiteral("特選コード='") + zeros + QLatin1Char('\'');
    pieces << QStringLiteral("特色コード='") + zeros + QLatin1Char('\'');
    // The closing parenthesis belongs to the one opened in the first piece, 種目コード. Moving that
    // piece or adding another before it would shift the group that the OR is applied to.
    return pieces.join(QStringLiteral(" AND ")) + QStringLiteral(") OR 物件種別=-1");
}

ProcedureResult cZelkDbConvertCore::Do顧客() {
    return runTable(QStringLiteral("Do顧客"), tableCaption(QStringLiteral("顧客")), [&](bool& result) {
        // The walk's lambdas hold this object by reference, so it has to live until
        // walkBranchTables returns.
        ColumnCopy columns(kCustomerColumns);
        BranchWalk walk{QStringLiteral("顧客マスタ"), QStringLiteral(" ORDER BY 顧客番号"),
                        [&columns](const jet::Recordset& source, jet::Recordset& target) {
                            columns.write(source, target);
                        },
                        true};
        // Each branch table is read and written through newly opened recordsets, so the copier is
        // reset before the first row of each.
        walk.beginTable = [&columns](const QString&) { columns.reset(); };
        walkBranchTables(walk);
        result = true;
    });
}

ProcedureResult cZelkDbConvertCore::Do顧客希望() {
    return runTable(QStringLiteral("Do顧客希望"), tableCaption(QStringLiteral("顧客希望")),
                    [&](bool& result) {
                        // Filter and order travel together as the source clause. A wish with Null
                        // as its kind is dropped either way: NOT (false OR Null) is Null, and NOT
                        // (true OR Null) is false.
                        const QString tail = QStringLiteral(" WHERE NOT (") + MakeEmptyKiboCondition() +
                                             QStringLiteral(") ORDER BY 顧客番号,希望番号");
                        ColumnCopy columns(kWishColumns);
                        BranchWalk walk{QStringLiteral("顧客希望管理"), tail,
                                        [&columns](const jet::Recordset& source, jet::Recordset& target) {
                                            columns.write(source, target);
                                            // Has to be set in the row writer, before
                                            // convertBranchTable calls Update on the pending row.
                                            target.setValue(QStringLiteral("築年数"), kAnyBuildingAge);
                                        },
                                        false};
                        walk.beginTable = [&columns](const QString&) { columns.reset(); };
                        walk.endTable = [this](const QString& table, qint32 total, qint32 done) {
                            // total counts the old table without the filter and done the wishes
                            // written, so with 120 rows and 100 written the report gets 20.
                            reportDroppedWishes(table, total - done);
                        };
                        walkBranchTables(walk);
                        result = true;
                    });
}

// The wishes left out stay countable: empty ones and kind -1 by rule, and those whose kind is Null,
// which the selection's three-valued logic drops with them.
void cZelkDbConvertCore::reportDroppedWishes(const QString& table, qint32 dropped) {
    // A table converted in full leaves no line in the log or the result text, and the extra count
    // query is not run.
    if (dropped <= 0) return;
    // A part of the dropped wishes and not an addition to them, since a wish with a Null kind
    // never passes the selection. With 20 dropped and 3 of them Null, the line shows 20件 and, in
    // parentheses, 3件.
    const qint32 nullKind =
        utilities_->GetRecordCount(oldDb_, bracketed(table) + QStringLiteral(" WHERE 物件種別 IS NULL"));
    const QString line = table + QStringLiteral(" - 変換しなかった希望:") + QString::number(dropped) +
                         QStringLiteral("件 (物件種別なし:") + QString::number(nullKind) +
                         QStringLiteral("件)");
    Logger().InfoOut(line);
    ResultText().AppendLine(line);
}

ProcedureResult cZelkDbConvertCore::Do送信済み() {
    return runTable(
        QStringLiteral("Do送信済み"), tableCaption(QStringLiteral("送信済み")), [&](bool& result) {
            const QString plain = QStringLiteral("送信済みリスト");
            // The branch's customers, read once per sent list; none without the customer table.
            std::optional<KeyedRows> customers;
            ColumnCopy columns(kSentColumns);
            BranchWalk walk{
                plain, QStringLiteral(" ORDER BY 顧客番号,物件番号"),
                [this, &customers, &columns](const jet::Recordset& source, jet::Recordset& target) {
                    columns.write(source, target);
                    // Must follow columns.write, because the customer is looked up by the 顧客番号
                    // just written to the new row.
                    SetKinmu(target, customers ? &*customers : nullptr);
                },
                true};
            walk.beginTable = [&](const QString& table) {
                columns.reset();
                // Cleared before the lookup for the new table; otherwise a branch without a
                // customer table would go on using the rows of the branch before it.
                customers.reset();
                const QString name = branchCustomerTable(plain, table);
                if (!name.isEmpty()) customers.emplace(workplaceRows(name));
            };
            walkBranchTables(walk);
            result = true;
        });
}

// The customer table of the sent list's own branch (送信済みリスト2 -> 顧客マスタ2); empty when the old
// database lacks it, so that the list's rows get no company rather than another branch's.
QString cZelkDbConvertCore::branchCustomerTable(const QString& plain, const QString& table) {
    // What follows the plain name is the branch's suffix, so the list that bears the plain name
    // itself leads to 顧客マスタ without a number.
    const QString customers = QStringLiteral("顧客マスタ") + table.mid(plain.size());
    if (utilities_->TableExists(oldDb_, customers)) return customers;
    Logger().DebugOut(customers + QStringLiteral(" がありません: 会社_学校名と部署名は空になります"));
    return QString();
}

// Runs one walk over all branch tables found in the old database. The new table has to exist
// before convertBranchTable clears and opens it, and beginTable comes before the first row so that
// its state is ready for writeRow. Both hooks may be left unset.
void cZelkDbConvertCore::walkBranchTables(const BranchWalk& walk) {
    for (const QString& table : oldBranchTables(walk.plainName)) {
        ensureNewBranchTable(walk.plainName, table);
        Logger().DebugOut(table);
        if (walk.beginTable) walk.beginTable(table);
        convertBranchTable(table, walk);
    }
}

// An old installation without the first branch's table is damaged: converting nothing would report
// success over a lost table.
QStringList cZelkDbConvertCore::oldBranchTables(const QString& plainName) {
    return branchTables(oldDb_, plainName);
}

QStringList cZelkDbConvertCore::branchTables(jet::Database& db, const QString& plainName) {
    const QStringList tables = utilities_->GetNumberedTableNames(db, plainName);
    // With an empty list the walk would loop zero times and the calling procedure would still set
    // its result to true, so this ends in an error that names the table.
    if (tables.isEmpty()) jet::error::raise(jet::error::TableNotFound, kSource, plainName);
    reportMissingBranches(db, plainName, tables);
    return tables;
}

// Compares the tables found with the branches that kBranchCountTable shows. That table is always
// looked up in oldDb_, even when db is another database; only the message names db. If it exists
// with the suffixes none, 2 and 3 while 顧客マスタ is found with none and 2, then 顧客マスタ3 is reported.
void cZelkDbConvertCore::reportMissingBranches(jet::Database& db, const QString& plainName,
                                               const QStringList& found) {
    for (const QString& sent : utilities_->GetNumberedTableNames(oldDb_, kBranchCountTable)) {
        const QString table = plainName + utilities_->GetTableNumber(kBranchCountTable, sent);
        // Jet does not distinguish case in table names, so a difference in case is no missing
        // table.
        if (found.contains(table, Qt::CaseInsensitive)) continue;
        const QString line = table + QStringLiteral(" が旧データベース ") + StripPath(db.Name()) +
                             QStringLiteral(" にないため、コンバートしていません。");
        // Procedures walk a plain name's tables more than once.
        if (Shortfalls().Lines().contains(line)) continue;
        // The warning comes after the duplicate check too, so a repeated walk neither logs nor
        // lists the same shortfall again.
        Logger().WarnOut(line);
        Shortfalls().Add(line);
    }
}

// The branch table is modelled on the new database's plain table, which must therefore exist
// there; false copies the definition without rows, as convertBranchTable fills them in.
void cZelkDbConvertCore::ensureNewBranchTable(const QString& plainName, const QString& table) {
    if (!utilities_->TableExists(newDb_, table))
        utilities_->CopyTableDefinition(newDb_, plainName, table, false);
}

// Tables copied with their rows go in one batch, with no commit among them: each commit syncs the file
// several times, and every table stays whole or absent all the same.
void cZelkDbConvertCore::createMissingTables(jet::Database& db, const QString& plain,
                                             const QStringList& tables, bool copyRows) {
    // Collected before anything is created, so that the choice of a batch below depends on whether
    // there is work to do.
    QStringList missing;
    for (const QString& table : tables)
        if (!utilities_->TableExists(db, table)) missing << table;
    const auto create = [&] {
        for (const QString& table : missing) utilities_->CopyTableDefinition(db, plain, table, copyRows);
    };
    // Only copies with rows are worth a batch; bare definitions are created directly, and with
    // nothing missing the loop in create does nothing.
    if (copyRows && !missing.isEmpty())
        db.inOneBatch(create);
    else
        create();
}

// Refills one new branch table from its old counterpart; writeRow supplies the values and this
// function handles the rows, the progress and the records of the count.
void cZelkDbConvertCore::convertBranchTable(const QString& table, const BranchWalk& walk) {
    // Counted without sourceTail, so a filter in the tail makes done end below total. The wish
    // report relies on that difference.
    const qint32 total = utilities_->GetRecordCount(oldDb_, bracketed(table));
    if (!walk.countRecord) Logger().DebugOut(QStringLiteral("RecordCount:") + QString::number(total));
    utilities_->ClearTable(newDb_, table, QString());
    jet::Recordset source =
        oldDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table) + walk.sourceTail);
    jet::Recordset target = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(table));
    qint32 done = 0;
    for (; !source.Eof(); source.MoveNext()) {
        target.AddNew();
        // Works on the pending row: values are set after AddNew and stored by Update, so writeRow
        // must call neither itself.
        walk.writeRow(source, target);
        target.Update();
        reportRowProgress(total, ++done, RowBar::FullCapped);
    }
    if (walk.countRecord) Logger().InfoOut(table + QStringLiteral(" - count:") + QString::number(done));
    // Both recordsets are closed before endTable runs, since that hook may query the old table
    // again, as the wish report does.
    source.Close();
    target.Close();
    if (walk.endTable) walk.endTable(table, total, done);
}

// The first row of a customer number, in the table's own order, as the lookup of one number met it.
KeyedRows cZelkDbConvertCore::workplaceRows(const QString& customers) {
    // The list at the end fixes the positions that SetKinmu reads: 0 is 会社_学校名 and 1 is 部署名. 顧客番号
    // is selected as the key only and has no position there.
    return KeyedRows(oldDb_,
                     QStringLiteral("SELECT 会社_学校名,部署名,顧客番号 FROM ") + bracketed(customers),
                     QStringLiteral("顧客番号"), {QStringLiteral("会社_学校名"), QStringLiteral("部署名")});
}

// Company and department of the row's customer in the branch's own customer table; none without it.
void cZelkDbConvertCore::SetKinmu(jet::Recordset& target, KeyedRows* customers) {
    // Without a customer table both fields are set to empty text rather than left out, the same
    // outcome as for a customer who is not found.
    if (!customers) {
        target.setValue(QStringLiteral("会社_学校名"), QString());
        target.setValue(QStringLiteral("部署名"), QString());
        return;
    }
    // Stands outside the try, so a number that cannot be converted raises its error to the caller,
    // while a VbError from setting the two fields goes to ReportError.
    const qint32 customer = vb::CLng(target.value(QStringLiteral("顧客番号")));
    // Null when the branch has no customer with this number, for example one deleted after the
    // sending; the row then keeps its sent data and gets empty text in both fields.
    const KeyedRows::Row* found = customers->firstOf(customer);
    try {
        target.setValue(QStringLiteral("会社_学校名"), found ? vb::Text(found->at(0)) : QString());
        target.setValue(QStringLiteral("部署名"), found ? vb::Text(found->at(1)) : QString());
    } catch (const vb::VbError& error) {
        ReportError(label(QStringLiteral("SetKinmu")), error);
    }
}
