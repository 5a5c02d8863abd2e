#pragma once

#include <QString>

// Opens a file or folder with the shell for a verb. Execute returns True when the shell FAILED, and
// leaves the reason in ErrorMessage.
class cShellExecute {
public:
    enum Verb { Edit = 0, Explore = 1, Open = 2, Print = 3, Properties = 4, DefaultVerb = 5 };
    static constexpr qint32 kShowNormal = 1;

    quintptr hWnd() const { return hWnd_; }
    void sethWnd(quintptr value) { hWnd_ = value; }
    qint32 Operation() const { return operation_; }
    void setOperation(qint32 value) { operation_ = value; }
    const QString& PathFolder() const { return pathFolder_; }
    void setPathFolder(const QString& value) { pathFolder_ = value; }
    const QString& Parameter() const { return parameter_; }
    void setParameter(const QString& value) { parameter_ = value; }
    qint32 ShowCommand() const { return showCommand_; }
    void setShowCommand(qint32 value) { showCommand_ = value; }
    // The verb text of Operation ("" for the default verb).
    QString OperationString() const;
    const QString& ErrorMessage() const { return errorMessage_; }

    // Arguments at their neutral value (0, Open, "", "", show normally) take the properties' values.
    bool Execute(quintptr vhWnd = 0, qint32 vOperation = Open, const QString& vPathFolder = QString(),
                 const QString& vParameter = QString(), qint32 vShowCommand = kShowNormal);

    static QString VerbText(qint32 operation);
    // The message for a shell code of 32 or less.
    static QString MessageFor(int code);

private:
    quintptr hWnd_ = 0;
    qint32 operation_ = Open;
    QString pathFolder_;
    QString parameter_;
    qint32 showCommand_ = kShowNormal;
    QString errorMessage_;
};
