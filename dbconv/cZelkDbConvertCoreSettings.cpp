/*
 * Each method here passes its own name to copyListedTable and returns that call's result
 * unchanged, so the name alone decides which copy is made.
 */
#include "dbconv/cZelkDbConvertCore.h"

ProcedureResult cZelkDbConvertCore::Do評価() {
    return copyListedTable(QStringLiteral("Do評価"));
}

ProcedureResult cZelkDbConvertCore::Do評価点() {
    return copyListedTable(QStringLiteral("Do評価点"));
}

ProcedureResult cZelkDbConvertCore::DoHP駅別() {
    return copyListedTable(QStringLiteral("DoHP駅別"));
}

ProcedureResult cZelkDbConvertCore::DoHP詳細() {
    return copyListedTable(QStringLiteral("DoHP詳細"));
}

ProcedureResult cZelkDbConvertCore::DoHPタグ() {
    return copyListedTable(QStringLiteral("DoHPタグ"));
}
