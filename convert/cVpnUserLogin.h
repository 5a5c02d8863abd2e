#pragma once

#include "convert/IUserLogin.h"

// Looks a login name up in VPN管理者マスタ of the old main database, compares the password with
// regard to case and answers the rights number. Each call opens the database read-only and closes
// it; any error (missing database, wrong database password, missing table, no rights number) answers
// 0 silently.
class cVpnUserLogin : public IUserLogin {
public:
    const QString& EditionSymbol() const { return editionSymbol_; }
    void setEditionSymbol(const QString& symbol) override { editionSymbol_ = symbol; }
    void setDatabasePath(const QString& path) override { databasePath_ = path; }
    void setDatabasePassword(const QString& password) override { databasePassword_ = password; }
    qint32 VPNReadAdminLevel2(const QString& loginName, const QString& password) override;

private:
    QString editionSymbol_;
    QString databasePath_;
    QString databasePassword_;
};
