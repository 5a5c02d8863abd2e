#pragma once

#include "platform/jet/Field.h"
#include "platform/jet/IndexInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace jet {

// An index of a table definition: its name, fields and the Primary and Unique flags. It can be
// changed until it is appended to its table.
class Index {
public:
    Index() = default;

    QString Name() const;
    bool Primary() const;
    bool Unique() const;
    void setPrimary(bool primary);
    void setUnique(bool unique);

    QStringList FieldNames() const;
    Field CreateField(const QString& name) const;
    void AppendField(const Field& field);

private:
    friend class TableDef;
    struct State {
        IndexInfo info;
        bool appended = false;
    };
    explicit Index(std::shared_ptr<State> state) : state_(std::move(state)) {}
    State& state() const;
    State& changeable() const;

    std::shared_ptr<State> state_;
};

}  // namespace jet
