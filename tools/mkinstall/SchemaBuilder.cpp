/*
 * Turns parsed DDL into tables, indexes and views of an open database. The constructor reads the
 * text twice: once for the script, once for the comments that mark per-branch tables, which the
 * script is not asked for. build then walks the script and creates a marked table once per branch
 * under the name branchTable gives.
 */
#include "tools/mkinstall/SchemaBuilder.h"

#include "platform/jet/DataType.h"

#include <QRegularExpression>

namespace {

// The comment lines right above each CREATE TABLE name the table's kind.
QStringList tablesMarkedPerBranch(const QString& ddl) {
    // Matches only a bracketed name on the same line as CREATE TABLE.
    static const QRegularExpression kTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+\\[([^\\]]+)\\]"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    bool marked = false;
    for (const QString& line : ddl.split(u'\n')) {
        const QString text = line.trimmed();
        if (text.startsWith(QStringLiteral("--"))) {
            // The mark lasts through a run of comment lines, so the words may stand in any of
            // them.
            marked = marked || text.contains(QStringLiteral("per branch"));
            continue;
        }
        const auto match = kTable.match(text);
        if (match.hasMatch() && marked) names << match.captured(1);
        // Any other line, even a blank one, ends the mark, so a comment reaches no further than
        // the line right below it.
        marked = false;
    }
    return names;
}

bool isText(int type) {
    return type == jet::dbText || type == jet::dbMemo;
}

}  // namespace

SchemaBuilder::SchemaBuilder(const QString& ddl)
    : script_(jet::DdlReader::read(ddl)), perBranch_(tablesMarkedPerBranch(ddl)) {}

const jet::DdlTable* SchemaBuilder::table(const QString& name) const {
    for (const jet::DdlTable& t : script_.tables)
        if (t.name == name) return &t;
    return nullptr;
}

QString SchemaBuilder::branchTable(const QString& name, int branch) {
    return branch == 0 ? name : name + QString::number(branch);
}

// Filters a copy and leaves this schema as it was. Views and indexes stay as the script has them.
SchemaBuilder SchemaBuilder::without(const QStringList& tables, const QStringList& columns) const {
    SchemaBuilder reduced = *this;
    reduced.script_.tables.removeIf([&](const jet::DdlTable& t) { return tables.contains(t.name); });
    for (jet::DdlTable& t : reduced.script_.tables)
        t.columns.removeIf([&](const jet::DdlColumn& c) { return columns.contains(t.name + u'.' + c.name); });
    // Keeps the per-branch list in step with the tables that are left.
    reduced.perBranch_.removeIf([&](const QString& name) { return tables.contains(name); });
    return reduced;
}

void SchemaBuilder::build(jet::Database& db, int branches) const {
    for (const jet::DdlTable& t : script_.tables) {
        // With three branches a marked table T becomes T, T1 and T2.
        const int copies = perBranch_.contains(t.name) ? branches : 1;
        for (int branch = 0; branch < copies; ++branch) createTable(db, t, branchTable(t.name, branch));
    }
    // Views come after the tables they select from, and once, not per branch.
    for (const jet::DdlView& view : script_.views)
        db.Execute(QStringLiteral("CREATE VIEW [%1] AS %2").arg(view.name, view.jetSelect));
}

void SchemaBuilder::createTable(jet::Database& db, const jet::DdlTable& table, const QString& name) const {
    jet::TableDef def = db.CreateTableDef(name);
    for (const jet::DdlColumn& column : table.columns) {
        jet::Field field = def.CreateField(column.name, column.jetType, column.size);
        if (column.autoIncrement) field.setAttributes(field.Attributes() | jet::dbAutoIncrField);
        if (!column.defaultValue.isEmpty()) field.setDefaultValue(column.defaultValue);
        if (isText(column.jetType)) field.setAllowZeroLength(column.allowZeroLength);
        field.setRequired(column.required);
        def.AppendField(field);
    }
    QList<jet::DdlIndex> indexes = table.indexes;
    // Matched by the name in the DDL, not the numbered one, so every branch copy gets these
    // indexes too.
    for (const jet::DdlTableIndex& extra : script_.extraIndexes)
        if (extra.table == table.name) indexes << extra.index;
    for (const jet::DdlIndex& index : indexes) {
        jet::Index made = def.CreateIndex(index.name);
        for (const QString& field : index.fields) made.AppendField(made.CreateField(field));
        made.setPrimary(index.primary);
        made.setUnique(index.unique);
        def.AppendIndex(made);
    }
    // The definition goes to the database last, when its fields and indexes are complete.
    db.AppendTableDef(def);
}
