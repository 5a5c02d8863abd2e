#pragma once

#include <QString>

// The Jet DDL files of schema/, built into the program so that it runs away from the source tree.
class SchemaSource {
public:
    // The DDL of "C6VmrDB", "C6VmrMailDB", "C7VmrDB", "C7VmrMailDB" or "ConvertDB"; empty for others.
    static QString text(const QString& database);
};
