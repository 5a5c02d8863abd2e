#pragma once

#include "convert/IDatabaseSet.h"
#include "convert/IDbConvertCore.h"
#include "convert/IFileConvertCore.h"

#include <functional>
#include <memory>
#include <optional>

// Where the driver gets its two conversion cores and its database set. A maker that is missing, or
// that gives nothing, leaves the driver without that object: without cores every key is passed over.
struct ConvertFactory {
    std::function<std::unique_ptr<IDbConvertCore>()> dbCore;
    std::function<std::unique_ptr<IFileConvertCore>()> fileCore;
    std::function<std::unique_ptr<IDatabaseSet>()> databaseSet;
};

// The factory in use: the one set by SetConvertFactory, else the program's own.
const ConvertFactory& CurrentConvertFactory();
// Puts a factory in place for every driver from now on; an empty optional restores the program's own.
void SetConvertFactory(std::optional<ConvertFactory> factory);
// The factory set by SetConvertFactory, if any.
std::optional<ConvertFactory> InstalledConvertFactory();
// The program's own makers, put in place once at its start by the code that composes the program
// (compose/ProgramCores); until then a driver has no cores.
void SetProgramConvertFactory(ConvertFactory factory);
