#pragma once

#include "platform/jet/Field.h"
#include "platform/jet/Index.h"

#include <QList>
#include <QString>

#include <memory>

namespace jet {

class Connection;

// A table's definition. Made by Database::CreateTableDef, it collects fields and indexes until
// Database::AppendTableDef creates the table; taken from Database::TableDefs, it describes an
// existing table, and fields or indexes appended to it are added to the table at once.
class TableDef {
public:
    TableDef() = default;

    QString Name() const;
    long Attributes() const;  // dbSystemObject for the engine's own tables

    Field CreateField(const QString& name, int type, long size = 0) const;
    void AppendField(const Field& field);  // 3191 when the name is taken
    QList<Field> Fields() const;
    Field Fields(const QString& name) const;  // without regard to case; 3265
    Field Fields(int position) const;         // 3265

    Index CreateIndex(const QString& name) const;
    void AppendIndex(const Index& index);  // 3367 when the name is taken
    QList<Index> Indexes() const;

private:
    friend class Database;
    struct State;
    explicit TableDef(std::shared_ptr<State> state) : state_(std::move(state)) {}
    static TableDef existing(std::shared_ptr<Connection> connection, const QString& name);
    static TableDef unappended(const QString& name);
    State& state() const;
    Field linkedField(const QString& column, int ordinal) const;
    void appendTo(const std::shared_ptr<Connection>& connection);

    std::shared_ptr<State> state_;
};

}  // namespace jet
