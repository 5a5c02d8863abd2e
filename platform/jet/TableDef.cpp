/*
 * Describes a table in two phases, told apart by whether the state has a connection. Before the
 * table exists, fields and indexes gather in the state. appendTo() checks them, creates the table
 * and links the state to the connection. From then on lists are read from the connection's table
 * description, and appending a field or index changes the database at once. Copies of a field
 * handle share one FieldState, so linking it reaches the handles callers already hold.
 */
#include "platform/jet/TableDef.h"

#include "platform/jet/Connection.h"
#include "platform/jet/DataType.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/FieldState.h"

namespace jet {

namespace {
const QString kSource = QStringLiteral("DAO.TableDef");
}

struct TableDef::State {
    QString name;
    std::shared_ptr<Connection> connection;     // set once the table exists
    QList<std::shared_ptr<FieldState>> fields;  // before the table exists
    QList<IndexInfo> indexes;                   // before the table exists

    // Needs a connection. The description is asked for on each call and not kept, so a schema
    // change shows up in the next one.
    std::shared_ptr<const TableInfo> table() const {
        const auto info = connection->table(name);
        if (!info) error::raise(error::TableNotFound, kSource, name);
        return info;
    }
};

TableDef TableDef::existing(std::shared_ptr<Connection> connection, const QString& name) {
    // The name is not looked up here; a table that does not exist raises TableNotFound at the
    // first call that needs its description.
    auto state = std::make_shared<State>();
    state->name = name;
    state->connection = std::move(connection);
    return TableDef(std::move(state));
}

TableDef TableDef::unappended(const QString& name) {
    auto state = std::make_shared<State>();
    state->name = name;
    return TableDef(std::move(state));
}

TableDef::State& TableDef::state() const {
    if (!state_) error::raise(error::ObjectClosed, kSource);
    return *state_;
}

QString TableDef::Name() const {
    return state().name;
}

long TableDef::Attributes() const {
    const State& s = state();
    return s.connection ? s.table()->attributes : 0;
}

Field TableDef::CreateField(const QString& name, int type, long size) const {
    // Called for its check alone: a TableDef without state raises ObjectClosed.
    state();
    auto field = std::make_shared<FieldState>();
    field->column.name = name;
    field->column.type = type;
    // Text without a positive size gets 255, so 0 gives 255 and 50 gives 50. Other types carry
    // size 0.
    field->column.size = type == dbText ? int(size > 0 ? size : 255) : 0;
    return Field(std::move(field));
}

Field TableDef::linkedField(const QString& column, int ordinal) const {
    auto field = std::make_shared<FieldState>();
    // Just the name, position and table are filled in; the column's type and size are not copied
    // into this state.
    field->column.name = column;
    field->ordinal = ordinal;
    field->connection = state().connection;
    field->table = state().name;
    return Field(std::move(field));
}

void TableDef::AppendField(const Field& field) {
    State& s = state();
    const std::shared_ptr<FieldState>& fieldState = field.state_;
    // A field already linked to a table or a record set cannot be appended; a new one must come
    // from CreateField().
    if (!fieldState || fieldState->connection || fieldState->cursor)
        error::raise(error::InvalidOperation, kSource);
    const QString name = fieldState->column.name;
    if (!s.connection) {
        for (const auto& existing : std::as_const(s.fields)) {
            if (existing->column.name.compare(name, Qt::CaseInsensitive) == 0) {
                error::raise(error::FieldExists, kSource, name);
            }
        }
        fieldState->ordinal = int(s.fields.size());
        // The state is shared, not copied, so what the caller sets on the field before appendTo()
        // still goes into the new table.
        s.fields.append(fieldState);
        return;
    }
    Connection& connection = *s.connection;
    connection.guarded([&] {
        const auto table = s.table();
        if (table->column(name) >= 0) error::raise(error::FieldExists, kSource, name);
        // If adding the column raises, the lines below are skipped and the field stays unlinked,
        // so it can be appended again.
        connection.atomically([&] { connection.catalogue().addColumn(table->name, fieldState->column); });
        connection.schemaChanged(table->name);
        // table is the description fetched before the column was added, so its column count is the
        // new column's zero-based position: 3 for a table that had three.
        fieldState->ordinal = int(table->columns.size());
        fieldState->connection = s.connection;
        fieldState->table = table->name;
    });
}

QList<Field> TableDef::Fields() const {
    const State& s = state();
    QList<Field> fields;
    if (!s.connection) {
        for (const auto& field : s.fields) fields.append(Field(field));
        return fields;
    }
    const auto table = s.table();
    for (int i = 0; i < table->columns.size(); ++i) fields.append(linkedField(table->columns[i].name, i));
    return fields;
}

Field TableDef::Fields(const QString& name) const {
    // Names are matched without regard to case over a freshly built list; an unknown name raises
    // NotInCollection.
    const QList<Field> fields = Fields();
    for (const Field& field : fields) {
        if (field.Name().compare(name, Qt::CaseInsensitive) == 0) return field;
    }
    error::raise(error::NotInCollection, kSource, name);
}

Field TableDef::Fields(int position) const {
    const QList<Field> fields = Fields();
    if (position < 0 || position >= fields.size())
        error::raise(error::NotInCollection, kSource, QString::number(position));
    return fields[position];
}

Index TableDef::CreateIndex(const QString& name) const {
    // The name is not checked for duplicates until AppendIndex().
    state();
    auto index = std::make_shared<Index::State>();
    index->info.name = name;
    return Index(std::move(index));
}

void TableDef::AppendIndex(const Index& index) {
    State& s = state();
    Index::State& indexState = index.state();
    if (indexState.appended) error::raise(error::InvalidOperation, kSource);
    const IndexInfo& info = indexState.info;
    if (!s.connection) {
        for (const IndexInfo& existing : std::as_const(s.indexes)) {
            if (existing.name.compare(info.name, Qt::CaseInsensitive) == 0) {
                error::raise(error::AlreadyInCollection, kSource, info.name);
            }
        }
        // Unlike a field, the index description is copied, so later changes to the caller's Index
        // do not reach the table. Its field names are not checked yet, since those fields may
        // still be appended; appendTo() does that.
        s.indexes.append(info);
        indexState.appended = true;
        return;
    }
    Connection& connection = *s.connection;
    connection.guarded([&] {
        const auto table = s.table();
        if (table->index(info.name) >= 0) error::raise(error::AlreadyInCollection, kSource, info.name);
        // The table exists here, so each indexed column must already be in it before the catalogue
        // is changed.
        for (const QString& field : info.fields) {
            if (table->column(field) < 0) error::raise(error::NotInCollection, kSource, field);
        }
        connection.atomically([&] { connection.catalogue().addIndex(table->name, info); });
        connection.schemaChanged(table->name);
        indexState.appended = true;
    });
}

QList<Index> TableDef::Indexes() const {
    const State& s = state();
    const QList<IndexInfo> infos = s.connection ? s.table()->indexes : s.indexes;
    QList<Index> indexes;
    for (const IndexInfo& info : infos) {
        auto index = std::make_shared<Index::State>();
        index->info = info;
        // Marks a listed index as belonging to a table, so AppendIndex() refuses to take it again.
        index->appended = true;
        indexes.append(Index(std::move(index)));
    }
    return indexes;
}

void TableDef::appendTo(const std::shared_ptr<Connection>& connection) {
    State& s = state();
    // These checks, and the one of the index fields below, come before anything is written: a
    // refused definition leaves both the database and this object as they were.
    if (s.connection) error::raise(error::InvalidOperation, kSource);
    if (s.fields.isEmpty()) error::raise(error::InvalidOperation, kSource);
    if (connection->table(s.name)) error::raise(error::TableExists, kSource, s.name);
    TableInfo info;
    info.name = s.name;
    for (const auto& field : std::as_const(s.fields)) info.columns.append(field->column);
    for (const IndexInfo& index : std::as_const(s.indexes)) {
        for (const QString& name : index.fields) {
            if (info.column(name) < 0) error::raise(error::NotInCollection, kSource, name);
        }
    }
    info.indexes = s.indexes;
    connection->atomically([&] { connection->catalogue().createTable(info); });
    connection->schemaChanged(info.name);
    connection->forgetCounters(s.name);
    // Set only after the table was created. If createTable() raises, the object keeps its fields
    // and indexes and can be corrected and appended again.
    s.connection = connection;
    for (const auto& field : std::as_const(s.fields)) {
        field->connection = connection;
        field->table = s.name;
    }
    // The connection's description now supplies both lists, so the gathered ones are dropped.
    s.fields.clear();
    s.indexes.clear();
}

}  // namespace jet
