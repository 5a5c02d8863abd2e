/*
 * Runs the mail-related steps of the conversion, one procedure for each subject. Some steps hand
 * copyBranchTables the old and new mail databases inside a runTable callback, which reports
 * success through its result flag. The others pass nothing but their procedure name to
 * copyListedTable, so that string alone selects the work.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"

ProcedureResult cZelkDbConvertCore::Doメールアカウント() {
    return copyListedTable(QStringLiteral("Doメールアカウント"));
}

ProcedureResult cZelkDbConvertCore::Doメールフォルダ() {
    return runTable(QStringLiteral("Doメールフォルダ"), tableCaption(QStringLiteral("メールフォルダ")),
                    [&](bool& result) {
                        copyBranchTables(oldMailDb_, newMailDb_, QStringLiteral("メールフォルダ"));
                        // copyBranchTables hands back nothing that is checked here, so reaching
                        // this line is the success; an exception skips it.
                        result = true;
                    });
}

// Older mail databases kept no message ids: nothing to move then.
ProcedureResult cZelkDbConvertCore::DoメールID() {
    return runTable(QStringLiteral("DoメールID"), tableCaption(QStringLiteral("メッセージID")),
                    [&](bool& result) {
                        if (utilities_->TableExists(oldMailDb_, QStringLiteral("メッセージIDマスタ")))
                            copyBranchTables(oldMailDb_, newMailDb_, QStringLiteral("メッセージIDマスタ"));
                        // Set outside the condition, so a missing old table also counts as
                        // success.
                        result = true;
                    });
}

ProcedureResult cZelkDbConvertCore::Do仕訳ルール() {
    return runTable(QStringLiteral("Do仕訳ルール"), tableCaption(QStringLiteral("仕訳ルール")),
                    [&](bool& result) {
                        copyBranchTables(oldMailDb_, newMailDb_, QStringLiteral("仕訳マスタ"));
                        result = true;
                    });
}

ProcedureResult cZelkDbConvertCore::Do迷惑メール() {
    return copyListedTable(QStringLiteral("Do迷惑メール"));
}

ProcedureResult cZelkDbConvertCore::DoDL禁止() {
    return copyListedTable(QStringLiteral("DoDL禁止"));
}
