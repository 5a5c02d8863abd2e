/*
 * Holds an index definition in a state shared by all copies of the handle. Reads go through
 * state(), which raises on an empty handle; changes go through changeable(), which also refuses
 * once the index is appended.
 */
#include "platform/jet/Index.h"

#include "platform/jet/EngineError.h"
#include "platform/jet/FieldState.h"
#include "platform/jet/TableInfo.h"

namespace jet {

namespace {
const QString kSource = QStringLiteral("DAO.Index");
}

Index::State& Index::state() const {
    if (!state_) error::raise(error::ObjectClosed, kSource);
    return *state_;
}

Index::State& Index::changeable() const {
    State& s = state();
    if (s.appended) error::raise(error::InvalidOperation, kSource);
    return s;
}

QString Index::Name() const {
    return state().info.name;
}
bool Index::Primary() const {
    return state().info.primary;
}
bool Index::Unique() const {
    // A primary index reads as unique even if setUnique() was never called; the stored flag itself
    // stays false.
    return state().info.unique || state().info.primary;
}
void Index::setPrimary(bool primary) {
    changeable().info.primary = primary;
}
void Index::setUnique(bool unique) {
    changeable().info.unique = unique;
}
QStringList Index::FieldNames() const {
    return state().info.fields;
}

Field Index::CreateField(const QString& name) const {
    state();
    auto field = std::make_shared<FieldState>();
    // Only the name is set, so the field has no table or record set behind it.
    field->column.name = name;
    return Field(std::move(field));
}

void Index::AppendField(const Field& field) {
    State& s = changeable();
    const QString name = field.Name();
    if (s.info.fields.contains(name, Qt::CaseInsensitive))
        error::raise(error::AlreadyInCollection, kSource, name);
    s.info.fields.append(name);
}

}  // namespace jet
