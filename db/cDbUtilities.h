#pragma once

#include "platform/jet/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class cProcessProgress;

// The table toolkit of the database conversion: the generic table copy with autonumber re-seeding,
// record counts, existence tests, per-branch table discovery and table creation. Records nothing
// itself: every error goes to the caller with its number and description.
class cDbUtilities {
public:
    // The counter-column value that leaves a table's counter alone.
    static const QString kNoReset;

    // Lent, not owned.
    void setProcessProgress(cProcessProgress* progress) { progress_ = progress; }
    // Called after each row a copy writes; what it raises ends the copy there (the caller's abort).
    void setRowHook(std::function<void()> hook) { rowHook_ = std::move(hook); }

    // Empties the target table and copies every source row into it, fields matched by name; the field
    // lists are checked before the target is touched.
    bool CopyTableRecords(jet::Database& sourceDb, const QString& sourceSql, jet::Database& targetDb,
                          const QString& targetSql, const QString& tableName, const QString& autoField,
                          bool keepCounter);
    bool ClearTable(jet::Database& db, const QString& tableName, const QString& autoField);
    // The table text is a table name, optionally followed by a WHERE condition.
    qint32 GetRecordCount(jet::Database& db, const QString& tableText);
    qint32 GetSubQueryRecordCount(jet::Database& db, const QString& fromText, const QString& selectList);
    static QVariant NullToDefault(const QVariant& value, const QVariant& defaultValue);
    bool TableExists(jet::Database& db, const QString& tableName) const;
    bool FieldExists(const jet::Recordset& rs, const QString& fieldName) const;

    void AdjustAutoNumberSeekCounter(jet::Database& db, const QString& tableName, const QString& autoField);
    QString GetAutoNumberField(jet::Database& db, const QString& tableName);
    QString GetQueryFromTableName(const QString& tableName);
    qint32 GetSeekMaxValue(jet::Database& db, const QString& tableName, const QString& fieldName);
    void ResetSeekCounter(jet::Database& db, const QString& tableName, const QString& fieldName, qint32 seed);

    // Per-branch tables: the base name itself and the base name followed by one to three digits,
    // compared without regard to case; each table once, under its own name.
    qint16 CountNumberedTables(jet::Database& db, const QString& baseName);
    QStringList GetNumberedTableNames(jet::Database& db, const QString& baseName);
    QString GetTableNumber(const QString& baseName, const QString& tableName) const;

    void CopyTableDefinition(jet::Database& db, const QString& sourceTable, const QString& newTable,
                             bool copyRows);
    void CopyTableDefinitionNumbered(jet::Database& db, const QString& sourceTable, qint16 number,
                                     bool copyRows);
    // Copies every row, field by field position; a target with fewer fields than the source raises
    // before any row is copied.
    void CopyTableData(jet::Database& db, const QString& sourceTable, const QString& targetTable);
    void CreateAdminMasterTable(jet::Database& db);
    void CreateStepAuthMasterTable(jet::Database& db);

private:
    void copyTableDefinition(jet::Database& db, const QString& sourceTable, const QString& newTable,
                             bool copyRows);
    qint32 copyRows(jet::Recordset& source, jet::Recordset& target, qint32 total, bool keepCounter);
    void reportRow(qint32 done, qint32 total);
    void restartCounter(jet::Database& db, const QString& tableName);
    bool isBranchOf(const QString& baseName, const QString& tableName) const;

    cProcessProgress* progress_ = nullptr;
    std::function<void()> rowHook_;
};
