/*
 * Moves table contents between Jet databases and keeps the tables around such a copy in order:
 * emptying targets, re-seeding counters, finding numbered tables and creating definitions. The
 * main path is CopyTableRecords, which compares the field lists, clears the target, copies through
 * a plan made once for the columns, and finally sets the counter past the highest id.
 * CopyTableDefinition is a separate path that builds a new table from an existing one, by request
 * with its rows. Both row loops call the same hook after a stored row, and an exception from it
 * ends the copy. Failures travel as exceptions, not as return values.
 */
#include "db/cDbUtilities.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Events.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"

#include <algorithm>
#include <vector>

// ClearTable and AdjustAutoNumberSeekCounter compare this with autoField by exact text. The first
// then deletes rows without touching the counter, the second returns before its ALTER TABLE.
const QString cDbUtilities::kNoReset = QStringLiteral("NO RESET AUTONUMBER SEEKCOUNTER");

namespace {

constexpr long kFieldCountMismatch = -2147220991;  // &H80040201
// The value does not fit a positive int, so the cast through int makes it negative before it
// widens to long. isSystemTable tests for a nonzero result of the mask, so one matching bit is
// enough.
constexpr long kSystemTable = static_cast<long>(static_cast<int>(0x80000002u));

// Names go into statements bracketed, so that any table of the catalogue can be named.
QString bracketed(const QString& name) {
    // Text that already opens with a bracket passes unchanged, so Orders becomes [Orders],
    // [Orders] stays as it is, and [Orders] WHERE x=1 keeps its condition outside the brackets.
    return name.startsWith(QLatin1Char('[')) ? name : QLatin1Char('[') + name + QLatin1Char(']');
}

// Table and field names are matched without regard to case, as Jet itself does; StrComp gives 0
// for equal texts.
bool sameName(const QString& a, const QString& b) {
    return vb::StrComp(a, b, vb::Compare::Text) == 0;
}

bool isSystemTable(const jet::TableDef& table) {
    return (table.Attributes() & kSystemTable) != 0;
}

bool isText(int type) {
    return type == jet::dbText || type == jet::dbMemo;
}

// Both tests are needed: an ordinary Long column has the type but not the attribute.
bool isCounter(const jet::Field& field) {
    return field.Type() == jet::dbLong && (field.Attributes() & jet::dbAutoIncrField) != 0;
}

// Shared by the check by name in CopyTableRecords and the check by position in CopyTableData, so
// callers see one number and text for both.
[[noreturn]] void raiseFieldMismatch() {
    throw vb::VbError(kFieldCountMismatch, QStringLiteral("対象フィールド数が異なります"),
                      QStringLiteral("cDbUtilities"));
}

bool containsName(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(), [&name](const QString& n) { return sameName(n, name); });
}

// The target must have as many fields as the source, and a namesake of every source field; the log
// names the columns that one side lacks, which the error's number and text do not.
void checkFieldLists(const jet::Recordset& source, const QStringList& targetNames) {
    QStringList sourceNames;
    for (const jet::Field& field : source.Fields()) sourceNames << field.Name();
    QStringList differences;
    // The lists are compared in both directions, because a column missing from one side shows up
    // only when the other side's names are walked.
    for (const QString& name : sourceNames)
        if (!containsName(targetNames, name)) differences << QStringLiteral("コピー先にない列: ") + name;
    for (const QString& name : targetNames)
        if (!containsName(sourceNames, name)) differences << QStringLiteral("コピー元にない列: ") + name;
    // The sizes are compared as well as the names: fields A and A against a single A show no
    // difference by name, yet they are 2 fields against 1.
    if (differences.isEmpty() && sourceNames.size() == targetNames.size()) return;
    for (const QString& difference : differences) Logger().WarnOut(difference);
    raiseFieldMismatch();
}

// The fallback serves two cases: a query without rows, and a first value that is Null, which is
// what MAX returns over an empty table.
qint32 firstValue(jet::Database& db, const QString& sql, qint32 fallback) {
    jet::Recordset rs = db.OpenRecordset(sql);
    qint32 result = fallback;
    if (!rs.Eof()) {
        const QVariant value = rs.Fields(0).Value();
        if (!vb::IsNull(value)) result = vb::CLng(value);
    }
    rs.Close();
    return result;
}

void appendProperty(jet::Field field, const QString& name, int type, const QVariant& value) {
    field.AppendProperty(field.CreateProperty(name, type, value));
}

// What a copied table definition takes over from each source field besides name, type, size and
// attributes; the new field adds the properties the new installation's tables carry.
void copyFieldSettings(const jet::Field& field, jet::Field& copy) {
    // The setting copied depends on the field's type, because zero-length permission and text
    // compression belong to text fields and the display property is given to Yes/No fields.
    switch (field.Type()) {
        case jet::dbInteger:
        case jet::dbLong:
        case jet::dbSingle:
        case jet::dbDouble:
            copy.setDefaultValue(field.DefaultValue());
            break;
        case jet::dbBoolean:
            copy.setDefaultValue(field.DefaultValue());
            appendProperty(copy, QStringLiteral("DisplayControl"), jet::dbPropertyInteger, 106);
            break;
        case jet::dbText:
        case jet::dbMemo:
            copy.setAllowZeroLength(field.AllowZeroLength());
            copy.setDefaultValue(field.DefaultValue());
            appendProperty(copy, QStringLiteral("UnicodeCompression"), jet::dbPropertyBoolean, true);
            break;
        // Types not listed above, dates among them, take over no default value.
        default:
            break;
    }
}

// One row of a table layout written in code; name and default are UTF-8 literals that
// appendColumns turns into QString.
struct NewColumn {
    const char* name;
    int type;
    long size;
    const char* defaultValue;  // nullptr: none
    bool autoIncrement;
};

void appendColumns(jet::TableDef& table, std::initializer_list<NewColumn> columns) {
    // A field gets all its settings before AppendField, and the list's order becomes the order of
    // the table's columns.
    for (const NewColumn& c : columns) {
        jet::Field field = table.CreateField(QString::fromUtf8(c.name), c.type, c.size);
        if (c.autoIncrement) field.setAttributes(jet::dbAutoIncrField);
        if (isText(c.type)) field.setAllowZeroLength(true);
        if (c.defaultValue != nullptr) field.setDefaultValue(QString::fromUtf8(c.defaultValue));
        table.AppendField(field);
    }
}

}  // namespace

bool cDbUtilities::CopyTableRecords(jet::Database& sourceDb, const QString& sourceSql,
                                    jet::Database& targetDb, const QString& targetSql,
                                    const QString& tableName, const QString& autoField, bool keepCounter) {
    // The total serves the progress display alone. copyRows stops at the end of the source
    // recordset, so a total that differs from the rows of sourceSql changes the percentage, not
    // the copy.
    const qint32 total = GetRecordCount(sourceDb, bracketed(tableName));
    jet::Recordset source = sourceDb.OpenRecordset(sourceSql);
    checkFieldLists(source, targetDb.QueryFieldNames(targetSql));
    // Reached only when the field lists agree, so a mismatch leaves the target's old rows in
    // place. The target recordset is opened after the delete and therefore starts on the emptied
    // table.
    ClearTable(targetDb, tableName, autoField);
    jet::Recordset target = targetDb.OpenRecordset(targetSql);
    const qint32 copied = copyRows(source, target, total, keepCounter);
    Logger().InfoOut(tableName + QStringLiteral(" - count:") + QString::number(copied));
    source.Close();
    target.Close();
    // Rows copied with their own ids do not tell the counter where to go on, so it is set from the
    // highest id: with 57 as the maximum, the next new row gets 58. Both recordsets are closed
    // before this change to the table.
    AdjustAutoNumberSeekCounter(targetDb, tableName, autoField);
    return true;
}

namespace {

// How one source column is written, decided once per copy rather than per row.
struct ColumnCopy {
    // TrimmedText strips outer blanks, AsIs passes the value on, Skip leaves the column to the
    // engine's own numbering, and NullToDefault replaces a Null by the old column's default.
    enum Rule { TrimmedText, AsIs, Skip, NullToDefault };
    Rule rule;
    jet::Field source;
    jet::Field target;
    QVariant defaultValue;  // for NullToDefault: the old column's default, Null when it has none
};

// The tests run in order, text and date first. A counter is skipped when keepCounter is false;
// with keepCounter true it falls through to NullToDefault, so its old id is written like any other
// number.
ColumnCopy::Rule copyRule(const jet::Field& field, bool keepCounter) {
    const int type = field.Type();
    if (isText(type)) return ColumnCopy::TrimmedText;
    if (type == jet::dbDate) return ColumnCopy::AsIs;
    if (isCounter(field) && !keepCounter) return ColumnCopy::Skip;
    return ColumnCopy::NullToDefault;
}

// Target fields are looked up by the source field's name, so the two tables may order their
// columns differently. The plan holds fields of both recordsets and is used while these are open.
std::vector<ColumnCopy> copyPlan(const jet::Recordset& source, jet::Recordset& target, bool keepCounter) {
    std::vector<ColumnCopy> plan;
    for (const jet::Field& field : source.Fields()) {
        const ColumnCopy::Rule rule = copyRule(field, keepCounter);
        QVariant defaultValue;
        if (rule == ColumnCopy::NullToDefault) {
            // A column without a default text gets Null here, so its Null cells stay Null. With a
            // default text of 0, a Null cell is written as 0.
            const QString defaultText = field.DefaultValue();
            defaultValue = defaultText.isEmpty() ? vb::Null() : QVariant(defaultText);
        }
        plan.push_back({rule, field, target.Fields(field.Name()), defaultValue});
    }
    return plan;
}

// A stored text (Null reading as the empty one), date, number or Yes/No value goes across without a
// Variant where the new column stores it as its value would be stored; the Variant way does the rest.
bool copyStored(const ColumnCopy& column) {
    // The result tells whether the column is finished. False means nothing usable was stored, and
    // copyValue then writes the same column through a Variant.
    const jet::StoredCell cell = column.source.storedCell();
    switch (column.rule) {
        case ColumnCopy::TrimmedText:
            // The kind is tested before the setter runs, and a setter that answers false also
            // sends the cell the Variant way.
            return (cell.kind == jet::StoredCell::Text || cell.kind == jet::StoredCell::Null) &&
                   column.target.setStoredText(vb::TrimUtf8(cell.text));
        case ColumnCopy::AsIs:
            return cell.kind == jet::StoredCell::Date && column.target.setStoredDate(cell.text);
        case ColumnCopy::NullToDefault:
            if (cell.kind == jet::StoredCell::Number) {
                column.target.setNumber(cell.number);
                return true;
            }
            if (cell.kind == jet::StoredCell::Flag) {
                column.target.setFlag(cell.flag);
                return true;
            }
            // A Null cell ends here too, because the default it may need is supplied by
            // NullToDefault in copyValue.
            return false;
        case ColumnCopy::Skip:
            // Reporting a skipped column as done keeps copyValue from writing it.
            return true;
    }
    return false;
}

void copyValue(const ColumnCopy& column) {
    // The fast way is tried first; the switch below applies the same rules to the cells it
    // declined.
    if (copyStored(column)) return;
    switch (column.rule) {
        case ColumnCopy::TrimmedText:
            column.target.setValue(vb::Trim(vb::Text(column.source.Value())));
            break;
        case ColumnCopy::AsIs:
            column.target.setValue(column.source.Value());
            break;
        case ColumnCopy::Skip:
            break;
        case ColumnCopy::NullToDefault:
            column.target.setValue(cDbUtilities::NullToDefault(column.source.Value(), column.defaultValue));
            break;
    }
}

}  // namespace

qint32 cDbUtilities::copyRows(jet::Recordset& source, jet::Recordset& target, qint32 total,
                              bool keepCounter) {
    // Built before the loop, so field lookups and rule choices are made once and not repeated for
    // the rows.
    const std::vector<ColumnCopy> plan = copyPlan(source, target, keepCounter);
    qint32 done = 0;
    while (!source.Eof()) {
        vb::DoEvents();  // paced: a clock read per row, not per column
        target.AddNew();
        for (const ColumnCopy& column : plan) copyValue(column);
        // Update stores the row begun by AddNew; without it the values set in between would not
        // reach the table.
        target.Update();
        source.MoveNext();
        reportRow(++done, total);
        // The row is already stored and the source has moved on when the hook runs. If it throws,
        // that row has been written, and the closing steps of CopyTableRecords, the counter
        // adjustment included, do not run.
        if (rowHook_) rowHook_();
    }
    return done;
}

void cDbUtilities::reportRow(qint32 done, qint32 total) {
    // Progress is optional: without a lent object the copy runs silently.
    if (progress_ == nullptr) return;
    // The text is handed over as a function with both numbers captured by value, so it does not
    // depend on this call's variables if it is run later.
    progress_->SetSecondaryDescription([total, done] {
        return QString::number(total) + QStringLiteral(" 件中 ") + QString::number(done) +
               QStringLiteral(" 件まで処理しました。");
    });
    progress_->UpdateSecondary(cProcessProgress::Percent(done, total), QString());
}

bool cDbUtilities::ClearTable(jet::Database& db, const QString& tableName, const QString& autoField) {
    db.Execute(QStringLiteral("DELETE FROM ") + bracketed(tableName));
    // Three cases follow the delete. A named column is restarted at 1 directly, kNoReset leaves
    // the counter alone, and an empty autoField has the counter column looked up.
    if (!autoField.isEmpty() && autoField != kNoReset) {
        db.Execute(QStringLiteral("ALTER TABLE ") + bracketed(tableName) + QStringLiteral(" ALTER COLUMN ") +
                   bracketed(autoField) + QStringLiteral(" COUNTER(1, 1)"));
    } else if (autoField.isEmpty() && !tableName.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive)) {
        // Skipped when the table text contains WHERE: such a delete may leave rows behind, and
        // numbering from 1 could then meet their ids.
        restartCounter(db, tableName);
    }
    return true;
}

// A table emptied whole numbers its new rows from 1 again, as a fresh table does: a run after one
// that was cut off (whose rows, or whose rolled-back rows, took numbers) gives the ids a single run
// gives.
void cDbUtilities::restartCounter(jet::Database& db, const QString& tableName) {
    // The catalogue lookup takes the bare name, so enclosing brackets come off first: [Orders] has
    // 8 characters, and the 6 from position 1 give Orders.
    QString table = tableName;
    if (table.startsWith(QLatin1Char('[')) && table.endsWith(QLatin1Char(']')))
        table = table.mid(1, table.size() - 2);
    const QString column = GetAutoNumberField(db, table);
    // A table without a counter column has nothing to restart.
    if (!column.isEmpty()) ResetSeekCounter(db, table, column, 1);
}

qint32 cDbUtilities::GetRecordCount(jet::Database& db, const QString& tableText) {
    // The text goes into the statement as given, without brackets being added, so that a condition
    // can follow the name. Callers bracket the name themselves.
    return firstValue(db, QStringLiteral("SELECT COUNT(*) AS COUNTVALUE FROM ") + tableText, 0);
}

qint32 cDbUtilities::GetSubQueryRecordCount(jet::Database& db, const QString& fromText,
                                            const QString& selectList) {
    // Counting over a subquery counts result rows, not table rows: with DISTINCT x as the select
    // list, the values 1, 1 and 2 count as 2.
    return firstValue(db,
                      QStringLiteral("SELECT COUNT(*) AS COUNTVALUE FROM (SELECT ") + selectList +
                          QStringLiteral(" FROM ") + fromText + QLatin1Char(')'),
                      0);
}

QVariant cDbUtilities::NullToDefault(const QVariant& value, const QVariant& defaultValue) {
    // Null alone is replaced; a zero or an empty text is a real value and passes through.
    return vb::IsNull(value) ? defaultValue : value;
}

// The name is tested first: a table's attributes load its whole description.
bool cDbUtilities::TableExists(jet::Database& db, const QString& tableName) const {
    for (const jet::TableDef& table : db.TableDefs()) {
        // A system table counts as absent even when its name matches.
        if (sameName(table.Name(), tableName) && !isSystemTable(table)) return true;
    }
    return false;
}

bool cDbUtilities::FieldExists(const jet::Recordset& rs, const QString& fieldName) const {
    for (const jet::Field& field : rs.Fields()) {
        if (sameName(field.Name(), fieldName)) return true;
    }
    return false;
}

void cDbUtilities::AdjustAutoNumberSeekCounter(jet::Database& db, const QString& tableName,
                                               const QString& autoField) {
    // The marker is tested before anything else, as it would otherwise be taken for a column name
    // further down.
    if (autoField == kNoReset) {
        Logger().DebugOut(QStringLiteral("AdjustAutoNumberSeekCounter - ") + tableName +
                          QStringLiteral(" -> autofld : ") + autoField);
        return;
    }
    const QString table = GetQueryFromTableName(tableName);
    // A column named by the caller is used without checking that it is a counter; an empty name
    // leads to a search, and a table without a counter is left as it is.
    const QString column = autoField.isEmpty() ? GetAutoNumberField(db, table) : autoField;
    if (column.isEmpty()) return;
    qint32 seed = 1;
    // The row count decides first because GetSeekMaxValue answers 1 for an empty table, which
    // would give a seed of 2. An empty table keeps seed 1; one whose highest id is 57 gets 58.
    if (GetRecordCount(db, bracketed(table)) > 0) seed = GetSeekMaxValue(db, table, column) + 1;
    ResetSeekCounter(db, table, column, seed);
    Logger().DebugOut(QStringLiteral("AdjustAutoNumberSeekCounter - ") + table +
                      QStringLiteral(" -> autofld : ") + column);
}

QString cDbUtilities::GetAutoNumberField(jet::Database& db, const QString& tableName) {
    if (tableName.isEmpty()) return QString();
    for (const jet::Field& field : db.TableDefs(tableName).Fields()) {
        // The search ends at the first counter found, which is enough because a Jet table can hold
        // just one. An empty result means that there is none.
        if (!isCounter(field)) continue;
        Logger().DebugOut(QStringLiteral("GetAutoNumberField - ") + tableName + QStringLiteral(" -> fld : ") +
                          field.Name() + QStringLiteral(" - type : ") + QString::number(field.Type()) +
                          QStringLiteral(" - attrib : ") + QString::number(field.Attributes()));
        return field.Name();
    }
    return QString();
}

QString cDbUtilities::GetQueryFromTableName(const QString& tableName) {
    // The name is returned unchanged; the call adds nothing but a line in the debug log.
    Logger().DebugOut(QStringLiteral("GetQueryFromTableName - ") + tableName +
                      QStringLiteral(" -> tablename : ") + tableName);
    return tableName;
}

qint32 cDbUtilities::GetSeekMaxValue(jet::Database& db, const QString& tableName, const QString& fieldName) {
    // The fallback of 1 stands for a table without a maximum, so a caller that must tell empty
    // from a highest id of 1 has to count the rows itself.
    const qint32 maxId = firstValue(db,
                                    QStringLiteral("SELECT MAX(") + bracketed(fieldName) +
                                        QStringLiteral(") AS maxId FROM ") + bracketed(tableName),
                                    1);
    Logger().DebugOut(QStringLiteral("GetSeekMaxValue - ") + tableName + QStringLiteral(" - ") + fieldName +
                      QStringLiteral(" -> maxId : ") + QString::number(maxId));
    return maxId;
}

// The seed is the number the next new row receives, not the last one used; the step is 1. Callers
// must pass a value above the existing ids.
void cDbUtilities::ResetSeekCounter(jet::Database& db, const QString& tableName, const QString& fieldName,
                                    qint32 seed) {
    Logger().DebugOut(QStringLiteral("ResetSeekCounter - ") + tableName + QStringLiteral(" - ") + fieldName +
                      QStringLiteral(" -> count : ") + QString::number(seed));
    db.Execute(QStringLiteral("ALTER TABLE ") + bracketed(tableName) + QStringLiteral(" ALTER COLUMN ") +
               bracketed(fieldName) + QStringLiteral(" COUNTER(") + QString::number(seed) +
               QStringLiteral(", 1)"));
}

bool cDbUtilities::isBranchOf(const QString& baseName, const QString& tableName) const {
    // The length difference is the number of digits to expect. For base T, the name T has 0 and
    // T123 has 3, both accepted; T1234 has 4 and is refused, as is a name shorter than the base.
    const qsizetype digits = tableName.size() - baseName.size();
    if (baseName.isEmpty() || digits < 0 || digits > 3) return false;
    if (!sameName(tableName.left(baseName.size()), baseName)) return false;
    for (qsizetype i = baseName.size(); i < tableName.size(); ++i) {
        const QChar c = tableName.at(i);
        // Only the ASCII digits 0 to 9 count. QChar::isDigit would let full-width digits through
        // as well.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

qint16 cDbUtilities::CountNumberedTables(jet::Database& db, const QString& baseName) {
    // The base table is included: T, T1 and T2 give 3.
    const qint16 count = qint16(GetNumberedTableNames(db, baseName).size());
    return count;
}

QStringList cDbUtilities::GetNumberedTableNames(jet::Database& db, const QString& baseName) {
    QStringList names;
    // The name is tested first, as in TableExists.
    for (const jet::TableDef& table : db.TableDefs()) {
        const QString name = table.Name();
        if (isBranchOf(baseName, name) && !isSystemTable(table)) names.append(name);
    }
    Logger().DebugOut(QStringLiteral("TableCount:") + QString::number(names.size()));
    return names;
}

QString cDbUtilities::GetTableNumber(const QString& baseName, const QString& tableName) const {
    // The digits come back as text with leading zeros kept, so T01 gives 01. The empty result has
    // two meanings: the base table itself, or a name that does not belong to the base.
    return isBranchOf(baseName, tableName) ? tableName.mid(baseName.size()) : QString();
}

void cDbUtilities::CopyTableDefinition(jet::Database& db, const QString& sourceTable, const QString& newTable,
                                       bool copyRows) {
    // A table cannot be copied onto its own name, so this request ends without doing anything.
    if (newTable == sourceTable) return;
    // A run killed midway must not leave a table that exists without its fields' properties, indexes
    // or rows, which a later run would take as made and not make again. The definition alone is
    // appended whole or not at all and goes with the next commit; with rows, one batch holds both.
    if (!copyRows) {
        copyTableDefinition(db, sourceTable, newTable, false);
        return;
    }
    db.inOneBatch([&] { copyTableDefinition(db, sourceTable, newTable, true); });
}

void cDbUtilities::copyTableDefinition(jet::Database& db, const QString& sourceTable, const QString& newTable,
                                       bool copyRows) {
    // Everything is set on the definition before it is appended: a change to a field of an existing
    // table rewrites the catalogue and reloads the table's description, once per field.
    const jet::TableDef source = db.TableDefs(sourceTable);
    jet::TableDef table = db.CreateTableDef(newTable);
    for (const jet::Field& field : source.Fields()) {
        jet::Field copy = table.CreateField(field.Name(), field.Type(), field.Size());
        // Carrying the attributes over is what makes a counter column a counter in the new table
        // too.
        copy.setAttributes(field.Attributes());
        copyFieldSettings(field, copy);
        table.AppendField(copy);
    }
    // An index is rebuilt from its name, its field names in their order and its primary mark,
    // since an Index object belongs to the table definition that created it.
    for (const jet::Index& index : source.Indexes()) {
        jet::Index copy = table.CreateIndex(index.Name());
        for (const QString& name : index.FieldNames()) copy.AppendField(copy.CreateField(name));
        if (index.Primary()) copy.setPrimary(true);
        table.AppendIndex(copy);
    }
    db.AppendTableDef(table);
    // The rows come last because CopyTableData opens the new table by name, which needs it in the
    // catalogue.
    if (copyRows) CopyTableData(db, sourceTable, newTable);
}

void cDbUtilities::CopyTableDefinitionNumbered(jet::Database& db, const QString& sourceTable, qint16 number,
                                               bool copyRows) {
    // The number is added without padding, so T and 7 give T7. Numbers from 0 to 999 yield names
    // that isBranchOf recognises.
    CopyTableDefinition(db, sourceTable, sourceTable + QString::number(number), copyRows);
}

void cDbUtilities::CopyTableData(jet::Database& db, const QString& sourceTable, const QString& targetTable) {
    // Unlike CopyTableRecords, values go across untouched: no trimming, no defaults for Null, and
    // counter ids are written as they are.
    jet::Recordset source = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(sourceTable));
    jet::Recordset target = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + bracketed(targetTable));
    const QList<jet::Field> from = source.Fields();
    const QList<jet::Field> to = target.Fields();
    // Fields go by position: a target with fewer fields has no place for the last ones.
    if (to.size() < from.size()) raiseFieldMismatch();
    while (!source.Eof()) {
        target.AddNew();
        // Target fields beyond the source's last position are not written and keep what AddNew
        // gave them.
        for (qsizetype i = 0; i < from.size(); ++i) to.at(i).setValue(from.at(i).Value());
        target.Update();
        source.MoveNext();
        // An exception from the hook leaves through the batch when CopyTableDefinition started the
        // copy, so it must not be swallowed here.
        if (rowHook_) rowHook_();
    }
    source.Close();
    target.Close();
}

void cDbUtilities::CreateAdminMasterTable(jet::Database& db) {
    jet::TableDef table = db.CreateTableDef(QStringLiteral("管理者マスタ"));
    // The counter column is the one entry without a default; the engine numbers it.
    appendColumns(table, {
                             {"管理ID", jet::dbLong, 0, nullptr, true},
                             {"HardkeyID", jet::dbLong, 0, "-1", false},
                             {"使用者名", jet::dbText, 50, "\"\"", false},
                             {"権限レベル", jet::dbLong, 0, "-1", false},
                             {"起動時表示", jet::dbBoolean, 0, "False", false},
                         });
    db.AppendTableDef(table);
    // The index and the two field properties are added after the table has been appended, so these
    // calls change a table already in the catalogue.
    jet::Index primary = table.CreateIndex(QStringLiteral("PrimaryKey"));
    primary.AppendField(primary.CreateField(QStringLiteral("管理ID")));
    primary.setPrimary(true);
    table.AppendIndex(primary);
    appendProperty(table.Fields(QStringLiteral("使用者名")), QStringLiteral("UnicodeCompression"),
                   jet::dbPropertyBoolean, true);
    appendProperty(table.Fields(QStringLiteral("起動時表示")), QStringLiteral("DisplayControl"),
                   jet::dbPropertyInteger, 106);
}

void cDbUtilities::CreateStepAuthMasterTable(jet::Database& db) {
    jet::TableDef table = db.CreateTableDef(QStringLiteral("ステップ認証マスタ"));
    // The date column has no default, so a row added without a date holds Null there. No index is
    // created for this table.
    appendColumns(table, {
                             {"認証ユーザー", jet::dbText, 255, "\"\"", false},
                             {"認証コード", jet::dbText, 255, "\"\"", false},
                             {"認証タイプ", jet::dbLong, 0, "-1", false},
                             {"更新日時", jet::dbDate, 0, nullptr, false},
                             {"更新者", jet::dbText, 255, "\"\"", false},
                         });
    db.AppendTableDef(table);
}
