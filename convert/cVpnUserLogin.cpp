#include "convert/cVpnUserLogin.h"

#include "convert/mConvIni.h"
#include "platform/fs/DisplayPath.h"
#include "platform/jet/DbEngine.h"
#include "platform/jet/EngineError.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

namespace {

// The login name is compared here, not in the SQL text, so that no typed text ever becomes SQL.
// Like the database's own text comparison, letter case does not count and a row without a name
// matches no name, not even the empty one.
bool sameLoginName(const QVariant& stored, const QString& typed) {
    return !vb::IsNull(stored) && vb::Text(stored).compare(typed, Qt::CaseInsensitive) == 0;
}

}  // namespace

qint32 cVpnUserLogin::VPNReadAdminLevel2(const QString& loginName, const QString& password) {
    problem_.clear();
    QVariant rights;
    try {
        rights = findRights(loginName, password);
    } catch (const vb::VbError& error) {
        noteProblem(error);
        return 0;
    }
    try {
        return vb::IsEmpty(rights) ? 0 : vb::CLng(rights);
    } catch (const vb::VbError&) {
        return 0;  // a user without a usable rights number has no rights
    }
}

// The rights number of the user that matches (Empty when none does). The old database is read, never
// written.
QVariant cVpnUserLogin::findRights(const QString& loginName, const QString& password) {
    jet::Database database =
        jet::OpenDatabaseReadOnly(databasePath_, QStringLiteral(";pwd=") + databasePassword_);
    const QString name = vb::Trim(loginName);
    QVariant rights;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT ログイン名, パスワード, 権限番号 FROM VPN管理者マスタ"));
    while (!rows.Eof() && !sameLoginName(rows.value(QStringLiteral("ログイン名")), name)) rows.MoveNext();
    if (!rows.Eof() && vb::Trim(vb::Text(rows.value(QStringLiteral("パスワード")))) == vb::Trim(password))
        rights = rows.value(QStringLiteral("権限番号"));
    rows.Close();
    database.Close();
    return rights;
}

void cVpnUserLogin::noteProblem(const vb::VbError& error) {
    const QString file = fs::displayPath(databasePath_);
    if (error.number() == jet::error::NotValidPassword) {
        problem_ = QStringLiteral("コンバート元のデータベース ") + file +
                   QStringLiteral(" を開けません。\r\n設定ファイル conv.ini（") +
                   fs::displayPath(ConvIniPath()) +
                   QStringLiteral("）にあるこのデータベースのパスワードが違います。");
        return;
    }
    problem_ = QStringLiteral("コンバート元のデータベース ") + file +
               QStringLiteral(" を開けないか、読み取れません。\r\n") + fs::displayText(error.description());
}
