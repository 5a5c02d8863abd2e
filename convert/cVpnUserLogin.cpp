#include "convert/cVpnUserLogin.h"

#include "platform/jet/DbEngine.h"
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
    try {
        jet::Database database =
            jet::OpenDatabaseReadOnly(databasePath_, QStringLiteral(";pwd=") + databasePassword_);
        const QString name = vb::Trim(loginName);
        qint32 rights = 0;
        {
            jet::Recordset rows = database.OpenRecordset(
                QStringLiteral("SELECT ログイン名, パスワード, 権限番号 FROM VPN管理者マスタ"));
            while (!rows.Eof() && !sameLoginName(rows.value(QStringLiteral("ログイン名")), name))
                rows.MoveNext();
            if (!rows.Eof() &&
                vb::Trim(vb::Text(rows.value(QStringLiteral("パスワード")))) == vb::Trim(password))
                rights = vb::CLng(rows.value(QStringLiteral("権限番号")));
            rows.Close();
        }
        database.Close();
        return rights;
    } catch (const vb::VbError&) {
        return 0;
    }
}
