#pragma once

#include "platform/jet/Database.h"

#include <QString>

// A fresh database of a schema, as SchemaBuilder makes it in an empty file. Each schema and number of
// branches is built once per process, closed, and copied for every test after it: building the
// tables, indexes and queries costs far more than copying the file, and the copy holds the same.
class SchemaCopy {
public:
    // Creates the file (Windows form; it must not exist) and returns it open for reading and writing.
    static jet::Database create(const QString& path, const QString& schema, int branches);
};
