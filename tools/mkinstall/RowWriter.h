#pragma once

#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

#include <QHash>
#include <QString>
#include <QVariant>

// Adds rows to one table through the engine's record set, as the application itself writes them.
// Columns not set in a row get their default.
class RowWriter {
public:
    RowWriter(jet::Database& db, const QString& table);

    // Starts a new row; its autonumber, if the table has one, is readable at once.
    void begin();
    void set(const QString& column, const QVariant& value);
    QVariant value(const QString& column) const;
    void end();
    int rowsWritten() const { return rows_; }

private:
    const jet::Field& field(const QString& column);

    jet::Recordset rs_;
    QHash<QString, jet::Field> fields_;
    int rows_ = 0;
};
