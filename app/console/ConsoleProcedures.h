#pragma once

#include "convert/IDbConvertCore.h"
#include "convert/IFileConvertCore.h"

#include <QString>

// What the developer console runs for one key: the table keys through the database core, the folder
// keys through the file core, each key compared exactly. Unlike the driver's stages, every key runs
// in any edition and application type and the folder exclusions are never applied. A key the console
// does not know, or whose procedure the core has not got, answers Missing.
namespace ConsoleProcedures {

ProcedureResult RunTableKey(IDbConvertCore& core, const QString& key);
ProcedureResult RunFolderKey(IFileConvertCore& core, const QString& key);

}  // namespace ConsoleProcedures
