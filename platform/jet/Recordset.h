#pragma once

#include "platform/jet/Field.h"

#include <QList>
#include <QString>

#include <memory>

namespace jet {

class Connection;
class Cursor;

// A record set over an SQL text, as Database::OpenRecordset gives it: positioned on the first row,
// at its end when empty. A SELECT over one table (all or some columns, WHERE, ORDER BY) can add,
// edit and delete rows; other SELECTs are read-only (3027). Fields are found by position or by name
// without regard to case; hold a Field to avoid the lookup per row.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool isOpen() const;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    // The rows reached so far: 1 right after opening when there is a row, all of them after MoveLast.
    long RecordCount() const;

    const QList<Field>& Fields() const;
    const Field& Fields(const QString& name) const;
    const Field& Fields(int position) const;
    // Shorthands for Fields(name).Value() and Fields(name).setValue(value).
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);

    bool Updatable() const;
    int EditMode() const;  // 0 none, 1 editing, 2 adding
    // The new row's autonumber is assigned here and can be read before Update.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    void Close();

private:
    friend class Database;
    Recordset(std::shared_ptr<Connection> connection, const QString& sql);
    Cursor& cursor() const;

    std::unique_ptr<Cursor> cursor_;
};

}  // namespace jet
