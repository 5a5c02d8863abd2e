#include "dbconv/cZelkDbConvertCore.h"

#include "dbconv/KeyedRows.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"

namespace {

const QStringList kPropertyTables{QStringLiteral("T_取扱物件"), QStringLiteral("T_不要物件")};

QString mapStatement(const QString& table, bool publish) {
    const QString join = QStringLiteral("UPDATE ") + table +
                         QStringLiteral(" INNER JOIN 緯度経度マスタ ON ") + table +
                         QStringLiteral(".物件番号=緯度経度マスタ.物件ID");
    if (publish)
        return join + QStringLiteral(" SET 緯度経度マスタ.会員公開=TRUE WHERE ") + table +
               QStringLiteral(
                   ".公開オプション=2 AND 緯度経度マスタ.物件ID>0 AND 緯度経度マスタ.会員公開=FALSE");
    return join + QStringLiteral(" SET 緯度経度マスタ.会員公開=FALSE WHERE ") + table +
           QStringLiteral(".公開オプション=3 AND 緯度経度マスタ.物件ID>0 AND  緯度経度マスタ.会員公開=TRUE");
}

// A picture statement's update, and the numbers of the properties whose picture rows it changes:
// the same join and conditions, which include that a flag differs.
FlagStatement pictureStatement(const QString& table, bool publish) {
    const QString join = table + QStringLiteral(" INNER JOIN 画像マスタ ON ") + table +
                         QStringLiteral(".物件番号=画像マスタ.物件番号");
    const QString kinds =
        QStringLiteral(" AND (画像マスタ.種類=1 OR 画像マスタ.種類=2 OR 画像マスタ.種類=5)");
    const QString set = publish ? QStringLiteral("画像マスタ.画像公開=1")
                                : QStringLiteral("画像マスタ.公開=0,画像マスタ.画像公開=0");
    const QString where =
        table + (publish ? QStringLiteral(".公開オプション=2") : QStringLiteral(".公開オプション=3")) +
        QStringLiteral(" AND 画像マスタ.物件番号>0") + kinds +
        (publish ? QStringLiteral(" AND 画像マスタ.画像公開=0")
                 : QStringLiteral(" AND (画像マスタ.公開=1 OR 画像マスタ.画像公開=1)"));
    return {
        QStringLiteral("UPDATE ") + join + QStringLiteral(" SET ") + set + QStringLiteral(" WHERE ") + where,
        QStringLiteral("SELECT 画像マスタ.物件番号 FROM ") + join + QStringLiteral(" WHERE ") + where};
}

FlagStatement mapFlagStatement(const QString& table, bool publish) {
    return {mapStatement(table, publish), QString()};
}

// Option 2 first, then option 3, so that a number in both tables ends with the flags of option 3.
QList<FlagStatement> statements(FlagStatement (*make)(const QString&, bool)) {
    QList<FlagStatement> result;
    for (bool publish : {true, false})
        for (const QString& table : kPropertyTables) result << make(table, publish);
    return result;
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
        for (const FlagStatement& sql : sqls) {
            if (!sql.changedProperties.isEmpty()) addProperties(sql.changedProperties, changed);
            newDb_.Execute(sql.update);
            showRowProgress(total, ++done, RowBar::EmptyUncapped);
        }
        Logger().InfoOut(word + QStringLiteral("データチェック - count:") + QString::number(done));
    } catch (const vb::VbError& error) {
        ReportError(label(procedure), error);
    }
    endSecondary();
    return changed;
}

void cZelkDbConvertCore::addProperties(const QString& sql, QSet<qint64>& numbers) {
    jet::Recordset rows = newDb_.OpenRecordset(sql);
    for (; !rows.Eof(); rows.MoveNext())
        if (const std::optional<qint64> number = KeyedRows::keyOf(rows.Fields(0).Value()))
            numbers.insert(*number);
    rows.Close();
}
