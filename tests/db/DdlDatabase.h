#pragma once

#include "platform/jet/Database.h"

#include <QString>

// A new database at `path` (Windows form) with the tables of a Jet DDL text, made through the engine's
// own definitions so that the catalogue holds types, defaults, properties, indexes and counters.
jet::Database createDdlDatabase(const QString& path, const QString& ddl, const QString& password = QString());
