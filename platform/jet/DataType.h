#pragma once

namespace jet {

// Jet's field type numbers, as DAO reports them in Field.Type.
enum DataType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12,
};

// Field.Attributes bit of an autonumber (counter) column.
constexpr long dbAutoIncrField = 16;
// TableDef.Attributes of the engine's own tables (&H80000002 as a signed 32-bit Long).
constexpr long dbSystemObject = static_cast<int>(0x80000002u);

// Jet's usual property type numbers for CreateProperty.
constexpr int dbPropertyBoolean = dbBoolean;
constexpr int dbPropertyInteger = dbInteger;
constexpr int dbPropertyText = dbText;

}  // namespace jet
