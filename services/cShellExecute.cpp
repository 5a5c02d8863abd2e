/*
 * Resolves each argument of a call against the stored properties, turns the operation number into
 * a verb text and hands verb, path and parameters to the current win::IShell. The code that comes
 * back settles the outcome: it either clears the stored message or selects the text that callers
 * then read through ErrorMessage.
 */
#include "services/cShellExecute.h"

#include "platform/win/IShell.h"

#include <QHash>

QString cShellExecute::VerbText(qint32 operation) {
    static const QHash<qint32, QString> verbs = {
        {Edit, QStringLiteral("edit")},
        {Explore, QStringLiteral("explore")},
        {Open, QStringLiteral("open")},
        {Print, QStringLiteral("print")},
        {Properties, QStringLiteral("properties")},
        {DefaultVerb, QString()},
    };
    // DefaultVerb needs its own table entry: without it the lookup would give "open" instead of
    // the empty text. Numbers outside the enum do fall back to "open".
    return verbs.value(operation, QStringLiteral("open"));
}

QString cShellExecute::MessageFor(int code) {
    static const QHash<int, QString> messages = {
        {0, QStringLiteral("メモリまたはリソースが不足しています")},
        {2, QStringLiteral("ファイルが見つかりません")},
        {3, QStringLiteral("パスが見つかりません")},
        {5, QStringLiteral("アクセスは拒否されました")},
        {11, QStringLiteral("不正な形式の実行ファイルです")},
        {27, QStringLiteral("関連付けが不完全です")},
        {31, QStringLiteral("関連付けが指定されていません")},
    };
    return messages.value(code, QStringLiteral("ファイルが開けません"));
}

QString cShellExecute::OperationString() const {
    return VerbText(operation_);
}

bool cShellExecute::Execute(quintptr vhWnd, qint32 vOperation, const QString& vPathFolder,
                            const QString& vParameter, qint32 vShowCommand) {
    // The owner window and the show command have no meaning to the desktop's opener.
    [[maybe_unused]] const quintptr owner = vhWnd == 0 ? hWnd_ : vhWnd;
    [[maybe_unused]] const qint32 show = vShowCommand == kShowNormal ? showCommand_ : vShowCommand;
    // Open doubles as "not given": with operation_ set to Print, a call that passes Open uses the
    // print verb.
    const qint32 operation = vOperation == Open ? operation_ : vOperation;
    const QString path = vPathFolder.isEmpty() ? pathFolder_ : vPathFolder;
    const QString parameters = vParameter.isEmpty() ? parameter_ : vParameter;
    const int code = win::IShell::current().execute(VerbText(operation), path, parameters);
    // Codes above 32 mean success in the ShellExecute convention, and the result is inverted:
    // success returns false.
    if (code > 32) {
        errorMessage_.clear();
        return false;
    }
    errorMessage_ = MessageFor(code);
    return true;
}
