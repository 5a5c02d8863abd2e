#pragma once

#include "convert/IUserLogin.h"

#include <QVariant>

namespace vb {
class VbError;
}

// Looks a login name up in VPN管理者マスタ of the old main database, compares the password with
// regard to case and answers the rights number. Each call opens the database read-only and closes
// it. A database that cannot be opened or read (missing, broken, without the table, a wrong password
// in conv.ini) answers 0 and leaves its reason in Problem(); a user without a rights number answers
// 0 as one not found.
class cVpnUserLogin : public IUserLogin {
public:
    const QString& EditionSymbol() const { return editionSymbol_; }
    void setEditionSymbol(const QString& symbol) override { editionSymbol_ = symbol; }
    void setDatabasePath(const QString& path) override { databasePath_ = path; }
    void setDatabasePassword(const QString& password) override { databasePassword_ = password; }
    qint32 VPNReadAdminLevel2(const QString& loginName, const QString& password) override;
    QString Problem() const override { return problem_; }

private:
    QVariant findRights(const QString& loginName, const QString& password);
    void noteProblem(const vb::VbError& error);

    QString editionSymbol_;
    QString databasePath_;
    QString databasePassword_;
    QString problem_;
};
