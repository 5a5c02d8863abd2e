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

// The makers of the program's own cores and database set.
ConvertFactory DefaultConvertFactory();
// The factory in use: the one set by SetConvertFactory, else the default.
const ConvertFactory& CurrentConvertFactory();
// Puts a factory in place for every driver from now on; an empty optional restores the default.
void SetConvertFactory(std::optional<ConvertFactory> factory);
