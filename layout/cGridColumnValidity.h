#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The validity of every column of a converted grid layout file. The old layout files hold no
// visibility, so it comes from two tables, one for the standard and one for the user layouts,
// steered by four settings of the old installation.
class cGridColumnValidity {
public:
    // The old installation, whose settings steer the tables.
    const QString& OldApplicationPath() const { return oldApplicationPath_; }
    void setOldApplicationPath(const QString& value) { oldApplicationPath_ = value; }
    // Whether the scan took a settings file of the old installation (one that is a link to outside it
    // is not taken); a file not taken is not read either. None: every file is read.
    void setIsTaken(std::function<bool(const QString& path)> value) { isTaken_ = std::move(value); }
    // The new installation, whose "System" folder holds the grid files.
    const QString& ProgramFolder() const { return programFolder_; }
    void setProgramFolder(const QString& value) { programFolder_ = value; }

    qint16 BCodeMode() const { return bCodeMode_; }
    void setBCodeMode(qint16 value) { bCodeMode_ = value; }
    qint16 EvaluationFunction() const { return evaluationFunction_; }
    void setEvaluationFunction(qint16 value) { evaluationFunction_ = value; }
    qint16 WalkMode() const { return walkMode_; }
    void setWalkMode(qint16 value) { walkMode_ = value; }
    qint16 ForceDisp() const { return forceDisp_; }
    void setForceDisp(qint16 value) { forceDisp_ = value; }

    // Reads the grid file of the prefix and symbol, sets Valid and ValidAll of every column from
    // the table of its layout (user or standard) and writes it back. family is not used.
    void SetGridColumnValidity(const QString& prefix, const QString& symbol, qint16 kind, qint32 family,
                               bool user);
    // Reads the four settings below the old installation (missing or not taken: 0); a value outside
    // 16 bits fails with error 6.
    void ReadColumnSettings();
    // Standard layouts; a column the table does not list gets 0/0.
    void GetColumnValidity(const QString& name, qint16 kind, qint16& Valid, qint16& ValidAll) const;
    // A user's own layouts; a column the table does not list gets 0/0.
    void GetUserColumnValidity(const QString& name, qint16 kind, qint16& Valid, qint16& ValidAll) const;
    // Every column that the table of user (or standard) layouts decides.
    static QStringList TableColumns(bool user);

private:
    QString oldApplicationPath_;
    QString programFolder_;
    std::function<bool(const QString& path)> isTaken_;
    qint16 bCodeMode_ = 0;
    qint16 evaluationFunction_ = 0;
    qint16 walkMode_ = 0;
    qint16 forceDisp_ = 0;
};
