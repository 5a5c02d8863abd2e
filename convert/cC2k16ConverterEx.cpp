/*
 * Supplies the fixed texts, file names, password keys and edition of one product profile and hands
 * them to cConverterProfile, which this constructor adds nothing to.
 */
#include "convert/cC2k16ConverterEx.h"

namespace {

ProfileDefinition dormantDefinition() {
    // The values are matched to ProfileDefinition's fields by position. Most neighbours are
    // strings, so two swapped entries would still compile. The two inner blocks are application
    // types 0 and 1, and only type 1 asks for the closing lines. The last entry refuses every
    // edition but 1: 0 and 2 both give true.
    return {
        QStringLiteral("c2kYornConverterEx"),
        QStringLiteral("C2k14"),
        QStringLiteral("HARBEL2000"),
        {
            {QStringLiteral("＠harbel2000（賃貸版）Ver.14 データコンバータ"),
             QStringLiteral("＠harbel2000（賃貸版）Ver.13用のデータを"),
             QStringLiteral("＠harbel2000（賃貸版）Ver.14用のデータにコンバートします｡"),
             QStringLiteral("＠harbel2000（賃貸版）Ver.13"), QStringLiteral("＠harbel2000(賃貸版)"), false},
            {QStringLiteral("＠harbel2000（賃貸版SVR）Ver.14 データコンバータ"),
             QStringLiteral("＠harbel2000（賃貸版SVR）Ver.13用のデータを"),
             QStringLiteral("＠harbel2000（賃貸版SVR）Ver.14用のデータにコンバートします｡"),
             QStringLiteral("＠harbel2000（賃貸版SVR）Ver.13"), QStringLiteral("＠harbel2000(賃貸版SVR)"),
             true},
        },
        QStringLiteral("harbel2000I.mdb"),
        QStringLiteral("harbel2000I_Mail.mdb"),
        QStringLiteral("harbel2000J.mdb"),
        QStringLiteral("harbel2000J_Mail.mdb"),
        QStringLiteral("C2k13"),
        QStringLiteral("C2k14"),
        1,
        false,
        [](qint32 edition) { return edition != 1; },
    };
}

}  // namespace

cC2k16ConverterEx::cC2k16ConverterEx() : cConverterProfile(dormantDefinition()) {}
