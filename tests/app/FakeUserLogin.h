/*
 * Stands in for the login check: the setters keep the connection data, and the query logs it with
 * the login and returns rights, whatever was entered.
 */
#pragma once

#include "convert/IUserLogin.h"

#include <QStringList>

// Answers a preset rights number and records what it was asked.
class FakeUserLogin : public IUserLogin {
public:
    void setEditionSymbol(const QString& symbol) override { symbol_ = symbol; }
    void setDatabasePath(const QString& path) override { path_ = path; }
    void setDatabasePassword(const QString& password) override { password_ = password; }
    qint32 VPNReadAdminLevel2(const QString& loginName, const QString& password) override {
        // Five fields joined by bars, the database password third and the user's last; a setter
        // not called before leaves its field empty.
        asked << symbol_ + "|" + path_ + "|" + password_ + "|" + loginName + "|" + password;
        return rights;
    }
    QString Problem() const override { return problem; }

    qint32 rights = 1;
    QString problem;
    QStringList asked;

private:
    QString symbol_, path_, password_;
};
