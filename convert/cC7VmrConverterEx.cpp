/*
 * Describes the Ver.6 to Ver.7 conversion as one value, with the wording for the plain and
 * Branchnet rental products and the old and new database file names, and passes it to the base
 * class; the derived class adds no state or behaviour.
 */
#include "convert/cC7VmrConverterEx.h"

namespace {

ProfileDefinition liveDefinition() {
    // Values are matched to fields by position alone, and neighbouring strings share a type, so
    // two swapped entries would still compile. The closing lambda accepts 1 only: 0 and 2 both
    // give false.
    return {
        QStringLiteral("cC6VmrConverterEx"),
        QStringLiteral("C7Vmr"),
        QStringLiteral("HARBELVELMOR"),
        {
            {QStringLiteral("＠harbel-Velmor（賃貸版）Ver.7 データコンバータ"),
             QStringLiteral("＠harbel-Velmor（賃貸版）Ver.6用のデータを"),
             QStringLiteral("＠harbel-Velmor（賃貸版）Ver.7用のデータにコンバートします｡"),
             QStringLiteral("＠harbel-Velmor（賃貸版）Ver.6"), QStringLiteral("＠harbel-Velmor(賃貸版)"),
             true},
            {QStringLiteral("＠harbel-Velmor（Branchnet賃貸版）Ver.7 データコンバータ"),
             QStringLiteral("＠harbel-Velmor（Branchnet賃貸版）Ver.6用のデータを"),
             QStringLiteral("＠harbel-Velmor（Branchnet賃貸版）Ver.7用のデータにコンバートします｡"),
             QStringLiteral("＠harbel-Velmor（Branchnet賃貸版）Ver.6"),
             QStringLiteral("＠harbel-Velmor(Branchnet賃貸版)"), true},
        },
        QStringLiteral("C6VmrDB.mdb"),
        QStringLiteral("C6VmrMailDB.mdb"),
        QStringLiteral("C7VmrDB.mdb"),
        QStringLiteral("C7VmrMailDB.mdb"),
        QStringLiteral("C6Vmr"),
        QStringLiteral("C7Vmr"),
        2,
        true,
        [](qint32 edition) { return edition == 1; },
    };
}

}  // namespace

// The definition comes from a free function because it is built before the base exists, when no
// member could be used yet.
cC7VmrConverterEx::cC7VmrConverterEx() : cConverterProfile(liveDefinition()) {}
