/*
 * Supplies makers for the concrete cores and the database set, and registers them as the program's
 * fallback, which a factory set through SetConvertFactory still overrides.
 */
#include "compose/ProgramCores.h"

#include "convert/cDbCommonSet.h"
#include "dbconv/cZelkDbConvertCore.h"
#include "fileconv/cZelkFileConvertCore.h"

ConvertFactory DefaultConvertFactory() {
    ConvertFactory factory;
    // Each call makes a new object, owned by whoever asked for it.
    factory.dbCore = [] { return std::make_unique<cZelkDbConvertCore>(); };
    factory.fileCore = [] { return std::make_unique<cZelkFileConvertCore>(); };
    factory.databaseSet = [] { return std::make_unique<cDbCommonSet>(); };
    return factory;
}

void InstallProgramCores() {
    SetProgramConvertFactory(DefaultConvertFactory());
}
