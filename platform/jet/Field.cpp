/*
 * Reads and changes one column through a FieldState that all copies of a handle share, and whose
 * members choose the route. With a cursor, values pass to the open record set by column index.
 * With a connection only, the schema is looked up again for each question and changes are written
 * to the catalogue. With neither, the state's own ColumnInfo is all there is. Schema changes go
 * through change(), which builds on current().
 */
#include "platform/jet/Field.h"

#include "platform/jet/Connection.h"
#include "platform/jet/Cursor.h"
#include "platform/jet/DataType.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/FieldState.h"

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.Field");

// The column as it stands now: the catalogue's for a field of an existing table.
ColumnInfo current(const FieldState& state) {
    // Record set fields and detached ones answer from their own copy, even when a connection is
    // set.
    if (!state.connection || state.cursor || state.detached) return state.column;
    const auto table = state.connection->table(state.table);
    // A table that is gone and a column that is gone both end as -1, so either raises
    // NotInCollection.
    const int at = table ? table->column(state.column.name) : -1;
    if (at < 0) error::raise(error::NotInCollection, kSource, state.column.name);
    return table->columns[at];
}

// Width in bytes of the fixed-width types; 0 stands for every type not listed.
long fixedSize(int type) {
    switch (type) {
        case dbBoolean:
        case dbByte:
            return 1;
        case dbInteger:
            return 2;
        case dbLong:
        case dbSingle:
            return 4;
        case dbCurrency:
        case dbDouble:
        case dbDate:
            return 8;
        default:
            return 0;
    }
}

// Changes the column; for a field of an existing table the catalogue is written at once.
template <class Change>
void change(FieldState& state, Change&& apply) {
    // Refused before anything is touched: a record set's field describes a result, not a
    // definition.
    if (state.cursor || state.detached) error::raise(error::InvalidOperation, kSource);
    if (!state.connection) {
        apply(state.column);
        return;
    }
    Connection& connection = *state.connection;
    connection.guarded([&] {
        // Works on a fresh copy, so changes made through other handles are kept, and an apply that
        // raises leaves both the catalogue and this state as they were. The state takes the new
        // column last, once the write has succeeded.
        ColumnInfo column = current(state);
        apply(column);
        connection.atomically([&] { connection.catalogue().updateColumn(state.table, column); });
        connection.schemaChanged(state.table);
        state.column = column;
    });
}

}  // namespace

void Field::raiseClosed() {
    error::raise(error::ObjectClosed, kSource);
}

QString Field::Name() const {
    // Taken from the state without a lookup, so it also answers for a detached field or a column
    // no longer in the catalogue.
    return state().column.name;
}

int Field::Type() const {
    const FieldState& s = state();
    // The cursor is asked only while the field is attached; a detached field may still hold the
    // pointer, so it falls back to its stored type.
    return s.cursor && !s.detached ? s.cursor->fieldType(s.index) : current(s).type;
}

long Field::Size() const {
    const ColumnInfo column = current(state());
    // A Text column gives its declared size, any other the width of its type: 8 for dbDouble, 0
    // for a type fixedSize() does not list.
    return column.type == dbText ? column.size : fixedSize(Type());
}

long Field::Attributes() const {
    return current(state()).attributes;
}
QString Field::DefaultValue() const {
    return current(state()).defaultValue;
}
bool Field::AllowZeroLength() const {
    return current(state()).allowZeroLength;
}
bool Field::Required() const {
    return current(state()).required;
}
int Field::OrdinalPosition() const {
    return state().ordinal;
}

void Field::setAttributes(long attributes) {
    change(state(), [&](ColumnInfo& c) { c.attributes = attributes; });
}

void Field::setDefaultValue(const QString& text) {
    change(state(), [&](ColumnInfo& c) { c.defaultValue = text; });
}

void Field::setAllowZeroLength(bool allow) {
    change(state(), [&](ColumnInfo& c) { c.allowZeroLength = allow; });
}

void Field::setRequired(bool required) {
    change(state(), [&](ColumnInfo& c) { c.required = required; });
}

QVariant Field::Value() const {
    const FieldState& s = state();
    // Detached is tested before the cursor, since the pointer may outlive its record set. A closed
    // record set thus gives ObjectClosed, and a field that never had one InvalidOperation.
    if (s.detached) error::raise(error::ObjectClosed, kSource);
    if (!s.cursor) error::raise(error::InvalidOperation, kSource);
    return s.cursor->value(s.index);
}

void Field::setValue(const QVariant& value) const {
    const FieldState& s = state();
    if (s.detached) error::raise(error::ObjectClosed, kSource);
    if (!s.cursor) error::raise(error::InvalidOperation, kSource);
    s.cursor->setValue(s.index, value);
}

std::optional<std::string_view> Field::storedText() const {
    const FieldState& s = state();
    // Without a usable record set this reports nothing instead of raising; Value() is the call
    // that tells the two cases apart.
    if (s.detached || !s.cursor) return std::nullopt;
    return s.cursor->storedText(s.index);
}

bool Field::setStoredText(std::string_view utf8) const {
    const FieldState& s = state();
    // False sends the caller on to setValue(), which then raises the fitting error.
    if (s.detached || !s.cursor) return false;
    return s.cursor->setStoredText(s.index, utf8);
}

bool Field::setPlainText(std::string_view utf8, qsizetype units) const {
    const FieldState& s = state();
    if (s.detached || !s.cursor) return false;
    return s.cursor->setPlainText(s.index, utf8, units);
}

std::optional<double> Field::storedNumber() const {
    const FieldState& s = state();
    if (s.detached || !s.cursor) return std::nullopt;
    return s.cursor->storedNumber(s.index);
}

StoredCell Field::storedCell() const {
    const FieldState& s = state();
    if (s.detached || !s.cursor) return {};
    return s.cursor->storedCell(s.index);
}

void Field::setFlag(bool flag) const {
    const FieldState& s = state();
    // With no result to report a refusal by, this raises as setValue() does.
    if (s.detached) error::raise(error::ObjectClosed, kSource);
    if (!s.cursor) error::raise(error::InvalidOperation, kSource);
    s.cursor->setFlag(s.index, flag);
}

bool Field::setStoredDate(std::string_view text) const {
    const FieldState& s = state();
    if (s.detached || !s.cursor) return false;
    return s.cursor->setStoredDate(s.index, text);
}

void Field::setNumber(double number) const {
    const FieldState& s = state();
    if (s.detached) error::raise(error::ObjectClosed, kSource);
    if (!s.cursor) error::raise(error::InvalidOperation, kSource);
    s.cursor->setNumber(s.index, number);
}

Property Field::CreateProperty(const QString& name, int type, const QVariant& value) const {
    // Called only for its check: an empty handle raises. The property belongs to no column until
    // AppendProperty() is given it.
    state();
    return Property(name, type, value);
}

void Field::AppendProperty(const Property& property) {
    change(state(), [&](ColumnInfo& c) {
        // Tested inside the change, so the name is compared with the column as it stands now; a
        // duplicate raises before anything is appended or written.
        if (c.property(property.Name()) >= 0)
            error::raise(error::AlreadyInCollection, kSource, property.Name());
        c.properties.append({property.Name(), property.Type(), property.Value()});
    });
}

QList<Property> Field::Properties() const {
    QList<Property> properties;
    // The loop binds to a member of the temporary that current() returns, which keeps the whole
    // temporary alive until the loop ends.
    for (const ColumnInfo::Property& p : current(state()).properties)
        properties.append(Property(p.name, p.type, p.value));
    return properties;
}

QVariant Field::PropertyValue(const QString& name) const {
    const ColumnInfo column = current(state());
    const int at = column.property(name);
    if (at < 0) error::raise(error::PropertyNotFound, kSource, name);
    return column.properties[at].value;
}

}  // namespace jet
