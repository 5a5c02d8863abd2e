#pragma once

#include "platform/jet/Database.h"
#include "platform/jet/DdlReader.h"

#include <QString>
#include <QStringList>

// Creates a database's tables, indexes and saved queries from its DDL, adding for every table that
// the DDL marks "per branch" the numbered copies of the further branches.
class SchemaBuilder {
public:
    explicit SchemaBuilder(const QString& ddl);

    // Tables whose comment line says "per branch", in DDL order.
    const QStringList& perBranchTables() const { return perBranch_; }
    const jet::DdlScript& script() const { return script_; }
    const jet::DdlTable* table(const QString& name) const;

    // The same schema without some tables and without some columns ("table.column").
    SchemaBuilder without(const QStringList& tables, const QStringList& columns) const;

    // Creates everything in the open database; branches is the number of copies of each per-branch
    // table (1: only the plain table).
    void build(jet::Database& db, int branches) const;

    // The per-branch table name of a branch: the plain name for branch 0, else name plus the number.
    static QString branchTable(const QString& name, int branch);

private:
    void createTable(jet::Database& db, const jet::DdlTable& table, const QString& name) const;

    jet::DdlScript script_;
    QStringList perBranch_;
};
