/*
 * Gives callers the DAO-style face of a Cursor, which does the work behind every call. Each call
 * but isOpen() and Close() reaches it through cursor(), so a closed record set raises ObjectClosed
 * in one place. The object owns its cursor alone and can be moved but not copied.
 */
#include "platform/jet/Recordset.h"

#include "platform/jet/Cursor.h"
#include "platform/jet/EngineError.h"

namespace jet {

// These are defined here because the header only declares Cursor, and unique_ptr needs the
// complete type to delete it.
Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

Recordset::Recordset(std::shared_ptr<Connection> connection, const QString& sql)
    : cursor_(std::make_unique<Cursor>(std::move(connection), sql)) {}

Cursor& Recordset::cursor() const {
    // Empty after default construction, after Close() and after being moved from.
    if (!cursor_) error::raise(error::ObjectClosed, QStringLiteral("DAO.Recordset"));
    return *cursor_;
}

bool Recordset::isOpen() const {
    return cursor_ != nullptr;
}
bool Recordset::Eof() const {
    return cursor().eof();
}
bool Recordset::Bof() const {
    return cursor().bof();
}
void Recordset::MoveFirst() {
    cursor().moveFirst();
}
void Recordset::MoveNext() {
    cursor().moveNext();
}
void Recordset::MoveLast() {
    cursor().moveLast();
}
long Recordset::RecordCount() const {
    return cursor().recordCount();
}
const QList<Field>& Recordset::Fields() const {
    return cursor().fields();
}
const Field& Recordset::Fields(const QString& name) const {
    return cursor().field(name);
}
const Field& Recordset::Fields(int position) const {
    return cursor().field(position);
}
QVariant Recordset::value(const QString& name) const {
    return cursor().field(name).Value();
}
void Recordset::setValue(const QString& name, const QVariant& value) {
    cursor().field(name).setValue(value);
}
bool Recordset::Updatable() const {
    return cursor().updatable();
}
int Recordset::EditMode() const {
    return cursor().editMode();
}
void Recordset::AddNew() {
    cursor().addNew();
}
void Recordset::Edit() {
    cursor().edit();
}
void Recordset::Update() {
    cursor().update();
}
void Recordset::CancelUpdate() {
    cursor().cancelUpdate();
}
void Recordset::Delete() {
    cursor().deleteCurrent();
}
// Raises the failure of a row still being written when it is closed: nothing later would tell it.
void Recordset::Close() {
    // The cursor is taken out first, so the record set counts as closed even if close() raises,
    // and the cursor is destroyed either way. A second Close() finds none and does nothing.
    const std::unique_ptr<Cursor> cursor = std::move(cursor_);
    if (cursor) cursor->close();
}

}  // namespace jet
