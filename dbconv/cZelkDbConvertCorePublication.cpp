#include "dbconv/cZelkDbConvertCore.h"

#include "dbconv/KeyedRows.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

const QStringList kPropertyTables{QStringLiteral("T_取扱物件"), QStringLiteral("T_不要物件")};

// Each statement names its rows by the numbers of the properties holding its option, not by a join
// with the property table: those tables are large, and are then read once a pass, not once a statement.
const QString kHolders = QStringLiteral(" IN (%1)");

FlagStatement mapFlagStatement(const QString& table, bool publish) {
    const QString where = QStringLiteral(" WHERE 物件ID") + kHolders + QStringLiteral(" AND 物件ID>0");
    const QString update = publish ? QStringLiteral("UPDATE 緯度経度マスタ SET 会員公開=TRUE") + where +
                                         QStringLiteral(" AND 会員公開=FALSE")
                                   : QStringLiteral("UPDATE 緯度経度マスタ SET 会員公開=FALSE") + where +
                                         QStringLiteral(" AND 会員公開=TRUE");
    return {table, publish ? 2 : 3, update, QString()};
}

// A picture statement's update, and the numbers of the properties whose picture rows it changes:
// the same conditions, which include that a flag differs.
FlagStatement pictureStatement(const QString& table, bool publish) {
    const QString set = publish ? QStringLiteral("画像公開=1") : QStringLiteral("公開=0,画像公開=0");
    const QString where =
        QStringLiteral(" WHERE 物件番号") + kHolders +
        QStringLiteral(" AND 物件番号>0 AND (種類=1 OR 種類=2 OR 種類=5)") +
        (publish ? QStringLiteral(" AND 画像公開=0") : QStringLiteral(" AND (公開=1 OR 画像公開=1)"));
    return {table, publish ? 2 : 3, QStringLiteral("UPDATE 画像マスタ SET ") + set + where,
            QStringLiteral("SELECT 物件番号 FROM 画像マスタ") + where};
}

// Option 2 first, then option 3, so that a number in both tables ends with the flags of option 3.
QList<FlagStatement> statements(FlagStatement (*make)(const QString&, bool)) {
    QList<FlagStatement> result;
    for (bool publish : {true, false})
        for (const QString& table : kPropertyTables) result << make(table, publish);
    return result;
}

// One read of the table.
FlagHolders holdersOf(jet::Database& db, const QString& table) {
    FlagHolders holders;
    jet::Recordset rows = db.OpenRecordset(QStringLiteral("SELECT 物件番号,公開オプション FROM ") + table +
                                           QStringLiteral(" WHERE 公開オプション=2 OR 公開オプション=3"));
    for (; !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> number = KeyedRows::keyOf(rows.Fields(0).Value());
        const std::optional<qint64> option = KeyedRows::keyOf(rows.Fields(1).Value());
        if (number && option) holders[qint32(*option)].push_back(*number);
    }
    rows.Close();
    for (std::vector<qint64>& numbers : holders) std::sort(numbers.begin(), numbers.end());
    return holders;
}

// A share of the numbers, written out; "Null" for none, which meets no row: a statement without
// properties still runs, and still fails on a table that is not there.
QString numberList(const std::vector<qint64>& numbers, std::size_t from, std::size_t count) {
    if (count == 0) return QStringLiteral("Null");
    QStringList list;
    list.reserve(qsizetype(count));
    for (std::size_t k = from; k < from + count; ++k) list << QString::number(numbers[k]);
    return list.join(QLatin1Char(','));
}

}  // namespace

void cZelkDbConvertCore::Change_緯度経度() {
    runFlagPass(QStringLiteral("Change_緯度経度"), QStringLiteral("緯度経度マスタ"),
                statements(mapFlagStatement));
}

// The picture summaries of a property follow its pictures: those whose flags the pass changed are
// computed again, whether or not the image check later deletes a movie.
void cZelkDbConvertCore::Change_画像マスタ() {
    const QString procedure = QStringLiteral("Change_画像マスタ");
    const QSet<qint64> changed =
        runFlagPass(procedure, QStringLiteral("画像マスタ"), statements(pictureStatement));
    if (changed.isEmpty()) return;
    try {
        for (const QString& table : kPropertyTables) writePictureSummaries(table, &changed, {});
        Logger().InfoOut(QStringLiteral("画像公開の変わった物件 ") + QString::number(changed.size()) +
                         QStringLiteral(" 件の画像有無コードと画像公開方式を計算し直しました"));
    } catch (const vb::VbError& error) {
        ReportError(label(procedure), error);
    }
}

// No edition check: the driver calls these passes after the master list whatever the stage did.
QSet<qint64> cZelkDbConvertCore::runFlagPass(const QString& procedure, const QString& word,
                                             const QList<FlagStatement>& sqls) {
    Logger().InfoOut(label(procedure));
    QSet<qint64> changed;
    try {
        beginSecondary(QStringLiteral("コンバート中 → ") + word + QStringLiteral("データチェック"));
        const auto total = static_cast<qint32>(sqls.size());
        qint32 done = 0;
        // A table is read at its first statement, so that one not there fails where it did.
        QHash<QString, FlagHolders> holders = keptHolders();
        keptHolders_.reset();
        for (const FlagStatement& sql : sqls) {
            if (!holders.contains(sql.table)) holders.insert(sql.table, holdersOf(newDb_, sql.table));
            runFlagStatement(sql, holders[sql.table].value(sql.option), changed);
            showRowProgress(total, ++done, RowBar::EmptyUncapped);
        }
        keepHolders(std::move(holders));
        Logger().InfoOut(word + QStringLiteral("データチェック - count:") + QString::number(done));
    } catch (const vb::VbError& error) {
        ReportError(label(procedure), error);
    }
    endSecondary();
    return changed;
}

QHash<QString, FlagHolders> cZelkDbConvertCore::keptHolders() const {
    if (!keptHolders_ || newDb_.changeStamp() != keptHolders_->at) return {};
    return keptHolders_->tables;
}

void cZelkDbConvertCore::keepHolders(QHash<QString, FlagHolders> holders) {
    if (const std::optional<jet::ChangeStamp> now = newDb_.changeStamp())
        keptHolders_ = KeptHolders{*now, std::move(holders)};
}

// A few hundred properties a statement, the numbers in order: the rows are found through the index.
// Where the statement names the properties whose rows it changes, those are found first and the
// update names only them, with the same conditions: it then meets the same rows and probes no other
// property's.
void cZelkDbConvertCore::runFlagStatement(const FlagStatement& statement, const std::vector<qint64>& holders,
                                          QSet<qint64>& changed) {
    std::size_t from = 0;
    do {
        const std::size_t count = std::min(kSummaryKeysPerQuery, holders.size() - from);
        QString numbers = numberList(holders, from, count);
        if (!statement.changedProperties.isEmpty()) {
            const std::vector<qint64> found = propertiesOf(statement.changedProperties.arg(numbers));
            changed.unite(QSet<qint64>(found.cbegin(), found.cend()));
            numbers = numberList(found, 0, found.size());
        }
        newDb_.Execute(statement.update.arg(numbers));
        from += count;
    } while (from < holders.size());
}

// The property numbers the query gives, each once, in order.
std::vector<qint64> cZelkDbConvertCore::propertiesOf(const QString& sql) {
    std::vector<qint64> numbers;
    jet::Recordset rows = newDb_.OpenRecordset(sql);
    for (; !rows.Eof(); rows.MoveNext())
        if (const std::optional<qint64> number = KeyedRows::keyOf(rows.Fields(0).Value()))
            numbers.push_back(*number);
    rows.Close();
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
