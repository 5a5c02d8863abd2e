#include "dbconv/cZelkDbConvertCore.h"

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

QString pictureStatement(const QString& table, bool publish) {
    const QString join = QStringLiteral("UPDATE ") + table + QStringLiteral(" INNER JOIN 画像マスタ ON ") +
                         table + QStringLiteral(".物件番号=画像マスタ.物件番号");
    const QString kinds =
        QStringLiteral(" AND (画像マスタ.種類=1 OR 画像マスタ.種類=2 OR 画像マスタ.種類=5)");
    if (publish)
        return join + QStringLiteral(" SET 画像マスタ.画像公開=1 WHERE ") + table +
               QStringLiteral(".公開オプション=2 AND 画像マスタ.物件番号>0") + kinds +
               QStringLiteral(" AND 画像マスタ.画像公開=0");
    return join + QStringLiteral(" SET 画像マスタ.公開=0,画像マスタ.画像公開=0 WHERE ") + table +
           QStringLiteral(".公開オプション=3 AND 画像マスタ.物件番号>0") + kinds +
           QStringLiteral(" AND (画像マスタ.公開=1 OR 画像マスタ.画像公開=1)");
}

// Option 2 first, then option 3, so that a number in both tables ends with the flags of option 3.
QStringList statements(QString (*make)(const QString&, bool)) {
    QStringList result;
    for (bool publish : {true, false})
        for (const QString& table : kPropertyTables) result << make(table, publish);
    return result;
}

}  // namespace

void cZelkDbConvertCore::Change_緯度経度() {
    runFlagPass(QStringLiteral("Change_緯度経度"), QStringLiteral("緯度経度マスタ"),
                statements(mapStatement));
}

void cZelkDbConvertCore::Change_画像マスタ() {
    runFlagPass(QStringLiteral("Change_画像マスタ"), QStringLiteral("画像マスタ"),
                statements(pictureStatement));
}

// No edition check: the driver calls these passes after the master list whatever the stage did.
void cZelkDbConvertCore::runFlagPass(const QString& procedure, const QString& word, const QStringList& sqls) {
    Logger().InfoOut(label(procedure));
    try {
        beginSecondary(QStringLiteral("コンバート中 → ") + word + QStringLiteral("データチェック"));
        const auto total = static_cast<qint32>(sqls.size());
        qint32 done = 0;
        for (const QString& sql : sqls) {
            newDb_.Execute(sql);
            showRowProgress(total, ++done, RowBar::EmptyUncapped);
        }
        Logger().InfoOut(word + QStringLiteral("データチェック - count:") + QString::number(done));
    } catch (const vb::VbError& error) {
        ReportError(label(procedure), error);
    }
    endSecondary();
}
