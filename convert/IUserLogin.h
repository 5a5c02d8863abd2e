#pragma once

#include <QString>

// Checks a user of the old installation against its administrator table.
class IUserLogin {
public:
    virtual ~IUserLogin() = default;
    virtual void setEditionSymbol(const QString& symbol) = 0;
    virtual void setDatabasePath(const QString& path) = 0;
    virtual void setDatabasePassword(const QString& password) = 0;
    // The user's rights number, or 0 when the name and password do not match a user or the users
    // could not be read.
    virtual qint32 VPNReadAdminLevel2(const QString& loginName, const QString& password) = 0;
    // Why the last VPNReadAdminLevel2 could not read the users (the database cannot be opened or
    // read, named; its password in conv.ini is wrong), or the empty text when it could.
    virtual QString Problem() const = 0;
};
