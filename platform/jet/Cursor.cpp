#include "platform/jet/Cursor.h"

#include "platform/jet/DataType.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/FieldState.h"
#include "platform/jet/RowLane.h"
#include "platform/jet/SqlTranslator.h"
#include "platform/jet/Statement.h"
#include "platform/jet/StoreRules.h"
#include "platform/jet/ValueConverter.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QRegularExpression>

#include <limits>

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.Recordset");

// Where the row being added or edited holds a column's value.
enum Held : char {
    HeldDefault,  // defaults_
    HeldVariant,  // buffer
    HeldText,     // texts, a stored text given as UTF-8
    HeldWhole,    // numbers, a whole number stored as an integer
    HeldReal,     // numbers, a number stored as a double
    HeldFlag,     // numbers, a Yes/No value stored as -1 or 0
    HeldDate,     // texts, a date in its stored form
};

// SQLite's own lock on a connection, held for a scope; nothing on a connection opened without it.
class HeldLock {
public:
    explicit HeldLock(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
    ~HeldLock() { sqlite3_mutex_leave(mutex_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    sqlite3_mutex* mutex_;
};

}  // namespace

// A new row out on the row lane, with its own copy of the values it binds. Once settled it goes back
// to its record set's spare rows.
class Cursor::SentRow : public RowLane::Row {
public:
    SentRow(Cursor& cursor, int columns) : cursor_(cursor) { values.resize(columns); }

    sqlite3* database() const override { return db; }

    bool write() noexcept override {
        try {
            // On this thread, as the write it stands for: its failure is met as the insert's.
            if (hook) hook(EngineEvent::WritingRow, path);
            // SQLite's lock on the connection is taken once for the row: each bind and the step then
            // find it held by this thread and skip the atomic operations of taking it anew.
            const HeldLock lock(db);
            const int columns = int(values.held.size());
            for (int c = 0; c < columns; ++c) bindColumn(stmt, c + 1, c, values, defaults);
            const int rc = sqlite3_step(stmt);
            if (rc != SQLITE_DONE) error::raiseSqlite(db, rc, kSource);
            sqlite3_reset(stmt);
            return true;
        } catch (const vb::VbError& error) {
            failure = error;
        } catch (...) {
            failure = vb::VbError(error::ReservedError, error::description(error::ReservedError), kSource);
        }
        sqlite3_reset(stmt);
        return false;
    }

    // As a row written in place: counted towards the batch, or its failure named by its values after
    // what was written before it is committed.
    void written(bool raise) override {
        cursor_.spareRows_.push_back(this);
        Connection& connection = *cursor_.connection_;
        if (!failure) {
            connection.rowWritten();
            return;
        }
        const vb::VbError met = *std::exchange(failure, std::nullopt);
        connection.commitOrKeepFailure();
        try {
            StoreRules::raiseAt(met, *cursor_.table_, -1,
                                [this](int c) { return cursor_.heldValue(values, c); });
        } catch (const vb::VbError& named) {
            if (raise) throw;
            connection.keepFailure(named);
        }
    }

    void dropped() noexcept override { cursor_.spareRows_.push_back(this); }

    HeldRow values;
    const Default* defaults = nullptr;  // the record set's, never changed once made
    EngineHook hook = nullptr;
    QString path;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::optional<vb::VbError> failure;

private:
    Cursor& cursor_;
};

QString Cursor::fieldName(const char* reported) {
    QString name = QString::fromUtf8(reported);
    if (name.contains(QLatin1Char('(')) || name.contains(QLatin1Char(' '))) return name;
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot >= 0) name = name.mid(dot + 1);
    if (name.size() >= 2 &&
        ((name.front() == u'"' && name.back() == u'"') || (name.front() == u'[' && name.back() == u']') ||
         (name.front() == u'`' && name.back() == u'`'))) {
        name = name.mid(1, name.size() - 2);
    }
    return name;
}

namespace {

int typeOfStorage(int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return dbLong;
        case SQLITE_FLOAT:
            return dbDouble;
        default:
            return dbText;
    }
}

}  // namespace

template <class Work>
decltype(auto) Cursor::guarded(Work&& work) {
    return connection_->guarded(std::forward<Work>(work));
}

template <class Work>
void Cursor::atRow(int column, Work&& work) const {
    try {
        work();
    } catch (const vb::VbError& error) {
        StoreRules::raiseAt(error, *table_, column, [this](int c) { return rowValue(c); });
    }
}

// Asked at every cell: inlined where it is asked.
inline void Cursor::checkUsable() const {
    if (!select_) error::raise(error::ObjectClosed, kSource);
    connection_->checkOpen(kSource);
}

// A value of the row being stored, to name it: a new row's as held, an edited row's as stored (the
// columns it did not select hold nothing of it). Nothing when it cannot be read.
QVariant Cursor::rowValue(int column) const {
    if (mode_ != Mode::Editing) return heldValue(row_, column);
    return StoreRules::storedValue(connection_->handle(), *table_, column, currentRowid());
}

Cursor::Cursor(std::shared_ptr<Connection> connection, const QString& jetSql)
    : connection_(std::move(connection)) {
    connection_->checkOpen(kSource);
    connection_->settleRow();  // here, not inside the opening's own fallbacks
    connection_->commitSiblings();
    try {
        open(jetSql);
    } catch (...) {
        close();
        throw;
    }
}

void Cursor::open(const QString& jetSql) {
    guarded([&] {
        const SelectShape shape = analyzeSelect(jetSql);
        const QString sql = shape.isSelect ? shape.sql : translateSql(jetSql).sql;
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        const auto head = select.match(sql);
        if (shape.updatable && head.hasMatch()) table_ = connection_->table(shape.table);
        if (table_) {
            try {
                prepare(QStringLiteral("SELECT rowid,") + sql.mid(head.capturedEnd()));
                offset_ = 1;
            } catch (const vb::VbError&) {
                table_.reset();
            }
        }
        if (!select_) prepare(sql);
        describeFields();
        if (updatable_) {
            Statement last(connection_->handle(),
                           QStringLiteral("SELECT MAX(rowid) FROM ") + quoteName(table_->name), kSource);
            boundary_ = last.step() ? last.integer(0) : 0;
        }
        step();
        empty_ = atEnd_;
        position_ = 0;
        reached_ = atEnd_ ? 0 : 1;
    });
}

Cursor::~Cursor() {
    if (rowsOut()) RowLane::settleAllQuietly();
    close();
    for (const Field& field : std::as_const(fields_)) {
        field.state_->cursor = nullptr;
        field.state_->detached = true;
    }
}

void Cursor::prepare(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(connection_->handle(), text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        error::raiseSqlite(connection_->handle(), rc, kSource);
    }
    if (!stmt || sqlite3_column_count(stmt) == 0 || !sqlite3_stmt_readonly(stmt)) {
        sqlite3_finalize(stmt);
        error::raise(error::InvalidOperation, kSource);
    }
    select_ = stmt;
}

// Columns mostly come from one table in its own order (SELECT *): its description is looked up once
// per run of columns from it, and each column is first sought where the one before it left off.
void Cursor::describeFields() {
    const int count = sqlite3_column_count(select_) - offset_;
    QString originTable;
    std::shared_ptr<const TableInfo> table;
    bool sameTable = false;
    int guess = 0;
    // One block for all of them: a copy that walks the fields row after row finds them side by side.
    const auto states = std::make_shared<FieldState[]>(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const int column = i + offset_;
        std::shared_ptr<FieldState> state(states, &states[i]);
        const QString name = fieldName(sqlite3_column_name(select_, column));
        state->column.name = name;
        state->ordinal = i;
        state->cursor = this;
        state->index = i;
        int tableColumn = -1;
        if (const char* origin = sqlite3_column_table_name(select_, column)) {
            const QString thisTable = QString::fromUtf8(origin);
            if (!table || thisTable != originTable) {
                originTable = thisTable;
                table = connection_->table(originTable);
                sameTable = table && table_ && table->name.compare(table_->name, Qt::CaseInsensitive) == 0;
                guess = 0;
            }
            if (table) {
                const QString originColumn = QString::fromUtf8(sqlite3_column_origin_name(select_, column));
                const int at = guess < table->columns.size() && table->columns[guess].name.compare(
                                                                    originColumn, Qt::CaseInsensitive) == 0
                                   ? guess
                                   : table->column(originColumn);
                if (at >= 0) {
                    guess = at + 1;
                    state->column = table->columns[at];
                    state->column.name = name;
                    if (sameTable) tableColumn = at;
                }
            }
        }
        types_.push_back(state->column.type);
        tableColumns_.push_back(tableColumn);
        updatable_ = updatable_ || tableColumn >= 0;
        names_.append(name);
        if (!byName_.contains(name)) byName_.insert(name, i);
        const QString folded = name.toCaseFolded();
        if (!byFoldedName_.contains(folded)) byFoldedName_.insert(folded, i);
        fields_.append(Field(std::move(state)));
    }
    if (!updatable_) table_.reset();
    describeSlots();
}

void Cursor::describeSlots() {
    slots_.assign(tableColumns_.size(), Slot());
    for (std::size_t i = 0; i < tableColumns_.size(); ++i) {
        if (tableColumns_[i] < 0) continue;
        const ColumnInfo& column = table_->columns[tableColumns_[i]];
        Slot& slot = slots_[i];
        slot.type = column.type;
        slot.most = ValueConverter::mostUnits(column);
        slot.emptyAllowed = column.allowZeroLength;
        slot.counter = column.isAutoNumber();
    }
}

void Cursor::step() {
    connection_->settleRow();
    for (;;) {
        const int rc = sqlite3_step(select_);
        if (rc == SQLITE_ROW) {
            if (updatable_) {
                const qint64 rowid = sqlite3_column_int64(select_, 0);
                if (rowid > boundary_ || (!edited_.isEmpty() && edited_.contains(rowid))) continue;
            }
            atEnd_ = false;
            return;
        }
        if (rc == SQLITE_DONE) {
            atEnd_ = true;
            return;
        }
        try {
            error::raiseSqlite(connection_->handle(), rc, kSource);
        } catch (...) {
            sqlite3_reset(select_);
            atEnd_ = true;
            throw;
        }
    }
}

void Cursor::checkRow() const {
    if (atEnd_) error::raise(error::NoCurrentRecord, kSource);
    if (deleted_) error::raise(error::RecordDeleted, kSource);
}

void Cursor::checkUpdatable() const {
    if (!updatable_) error::raise(error::ReadOnly, kSource);
}

// Moving drops a pending edit and the deleted mark of the row left behind.
void Cursor::leaveRow() {
    mode_ = Mode::None;
    overlay_.clear();
    deleted_ = false;
}

void Cursor::moveFirst() {
    checkUsable();
    if (empty_) error::raise(error::NoCurrentRecord, kSource);
    guarded([&] {
        leaveRow();
        connection_->settleRow();
        sqlite3_reset(select_);
        edited_.clear();
        step();
        position_ = 0;
    });
}

void Cursor::moveNext() {
    checkUsable();
    if (atEnd_) error::raise(error::NoCurrentRecord, kSource);
    guarded([&] {
        leaveRow();
        step();
        ++position_;
        if (!atEnd_ && position_ + 1 > reached_) reached_ = position_ + 1;
    });
}

void Cursor::moveLast() {
    checkUsable();
    if (empty_) error::raise(error::NoCurrentRecord, kSource);
    guarded([&] {
        leaveRow();
        // SQLite walks forward only: count the rows, then walk again to the last one.
        connection_->settleRow();
        sqlite3_reset(select_);
        edited_.clear();
        long rows = 0;
        for (step(); !atEnd_; step()) ++rows;
        sqlite3_reset(select_);
        step();
        for (long i = 1; i < rows; ++i) step();
        position_ = qMax(rows - 1, 0L);
        reached_ = qMax(reached_, rows);
    });
}

const Field& Cursor::field(const QString& name) const {
    // Callers name the fields in the same order row after row: try the one after the last found
    // before hashing the name.
    if (nextGuess_ < names_.size() && names_[nextGuess_] == name) return fields_[nextGuess_++];
    auto it = byName_.constFind(name);
    if (it == byName_.constEnd()) {
        it = byFoldedName_.constFind(name.toCaseFolded());
        if (it == byFoldedName_.constEnd()) error::raise(error::NotInCollection, kSource, name);
    }
    nextGuess_ = *it + 1;
    return fields_[*it];
}

const Field& Cursor::field(int position) const {
    if (position < 0 || position >= fields_.size()) {
        error::raise(error::NotInCollection, kSource, QString::number(position));
    }
    return fields_[position];
}

int Cursor::fieldType(int position) const {
    if (types_[position] != 0) return types_[position];
    if (!select_ || atEnd_) return dbText;
    return typeOfStorage(sqlite3_column_type(select_, position + offset_));
}

QVariant Cursor::value(int position) const {
    checkUsable();
    if (mode_ != Mode::None) {
        const int tableColumn = tableColumns_[position];
        if (tableColumn >= 0) return heldValue(row_, tableColumn);
        if (mode_ == Mode::Adding) return vb::Null();
    }
    if (!overlay_.empty()) return overlay_[position];
    checkRow();
    return ValueConverter::read(select_, position + offset_, types_[position]);
}

QVariant Cursor::heldValue(const HeldRow& row, int column) const {
    switch (row.held[column]) {
        case HeldDefault:
            return defaults_[column].value;
        case HeldText:
            return QVariant(QString::fromUtf8(row.texts[column].data(), qsizetype(row.texts[column].size())));
        case HeldWhole:
            return QVariant(int(row.numbers[column]));
        case HeldReal:
            return QVariant(row.numbers[column]);
        case HeldFlag:
            return QVariant(row.numbers[column] != 0);
        case HeldDate:
            return QVariant(ValueConverter::dateFromStored(row.texts[column]));
        default:
            return row.buffer[column];
    }
}

inline int Cursor::writableColumn(int position) const {
    checkUsable();
    if (mode_ == Mode::None) error::raise(error::UpdateWithoutAddNew, kSource);
    const int tableColumn = tableColumns_[position];
    if (tableColumn < 0) error::raise(error::FieldNotUpdatable, kSource, fields_[position].Name());
    if (mode_ == Mode::Editing && slots_[position].counter)
        error::raise(error::FieldNotUpdatable, kSource, table_->columns[tableColumn].name);
    return tableColumn;
}

// A value the column refuses leaves the row as it was.
void Cursor::setValue(int position, const QVariant& value) {
    const int tableColumn = writableColumn(position);
    guarded([&] {
        atRow(tableColumn, [&] {
            row_.buffer[tableColumn] = ValueConverter::toColumn(table_->columns[tableColumn], value);
        });
        hold(tableColumn, HeldVariant);
    });
}

void Cursor::setNumber(int position, double number) {
    const int tableColumn = writableColumn(position);
    guarded([&] {
        if (const auto stored = ValueConverter::storedNumber(slots_[position].type, number)) {
            row_.numbers[tableColumn] = stored->value;
            hold(tableColumn, stored->whole ? HeldWhole : HeldReal);
        } else {
            atRow(tableColumn, [&] {
                row_.buffer[tableColumn] = ValueConverter::toColumn(table_->columns[tableColumn], number);
            });
            hold(tableColumn, HeldVariant);
        }
    });
}

namespace {

bool holdsText(int type) {
    return type == dbText || type == dbMemo;
}

}  // namespace

namespace {

bool holdsWholeNumber(int type) {
    return type == dbByte || type == dbInteger || type == dbLong;
}

}  // namespace

// Read as value() reads them: whole-number fields as SQLite's 32-bit integer, Double and Currency
// fields as SQLite's double, a Yes/No field as any stored value other than Null and 0.
StoredCell Cursor::storedCell(int position) const {
    StoredCell cell;
    if (!select_ || atEnd_ || deleted_ || mode_ != Mode::None || !overlay_.empty()) return cell;
    if (position < 0 || position >= int(types_.size())) return cell;
    const int type = types_[position];
    // One look-up of the column, then its value read directly: each column call checks and locks anew.
    sqlite3_value* value = sqlite3_column_value(select_, position + offset_);
    const int storage = sqlite3_value_type(value);
    if (storage == SQLITE_NULL && type != dbBoolean) {
        cell.kind = StoredCell::Null;
    } else if (holdsText(type)) {
        if (storage != SQLITE_TEXT) return cell;
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        cell.text = std::string_view(text, std::size_t(sqlite3_value_bytes(value)));
        cell.kind = StoredCell::Text;
    } else if (holdsWholeNumber(type)) {
        if (storage != SQLITE_INTEGER) return cell;
        cell.number = double(sqlite3_value_int(value));
        cell.kind = StoredCell::Number;
    } else if (type == dbDouble || type == dbCurrency) {
        if (storage != SQLITE_INTEGER && storage != SQLITE_FLOAT) return cell;
        cell.number = sqlite3_value_double(value);
        cell.kind = StoredCell::Number;
    } else if (type == dbDate) {
        if (storage != SQLITE_TEXT) return cell;
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        cell.text = std::string_view(text, std::size_t(sqlite3_value_bytes(value)));
        cell.kind = StoredCell::Date;
    } else if (type == dbBoolean) {
        cell.flag = storage != SQLITE_NULL && sqlite3_value_int64(value) != 0;
        cell.kind = StoredCell::Flag;
    }
    return cell;
}

std::optional<std::string_view> Cursor::storedText(int position) const {
    const StoredCell cell = storedCell(position);
    if (cell.kind != StoredCell::Text) return std::nullopt;
    return cell.text;
}

std::optional<double> Cursor::storedNumber(int position) const {
    const StoredCell cell = storedCell(position);
    if (cell.kind != StoredCell::Number) return std::nullopt;
    return cell.number;
}

bool Cursor::setStoredDate(int position, std::string_view text) {
    checkUsable();
    if (mode_ == Mode::None) return false;
    const int tableColumn = tableColumns_[position];
    if (slots_[position].type != dbDate || !ValueConverter::isPlainStoredDate(text)) return false;
    row_.texts[tableColumn].assign(text);
    hold(tableColumn, HeldDate);
    return true;
}

void Cursor::setFlag(int position, bool flag) {
    const int tableColumn = writableColumn(position);
    if (slots_[position].type != dbBoolean) {
        setValue(position, QVariant(flag));
        return;
    }
    row_.numbers[tableColumn] = flag ? -1 : 0;
    hold(tableColumn, HeldFlag);
}

// An empty text where the column refuses one, a text that does not fit and one SQLite would not get
// back byte for byte go the QString way, which checks and raises as it always did.
bool Cursor::setStoredText(int position, std::string_view utf8) {
    return setPlainText(position, utf8, -1);
}

bool Cursor::setPlainText(int position, std::string_view utf8, qsizetype units) {
    checkUsable();
    if (mode_ == Mode::None) return false;
    const Slot& slot = slots_[position];
    if (!holdsText(slot.type)) return false;
    if (utf8.empty() && !slot.emptyAllowed) return false;
    if (units < 0) units = ValueConverter::plainUtf8Units(utf8);
    if (units < 0 || units > slot.most) return false;
    const int tableColumn = tableColumns_[position];
    row_.texts[tableColumn].assign(utf8);
    hold(tableColumn, HeldText);
    return true;
}

// Made whole or not at all: a counter that cannot be read (the catalogue fails) leaves nothing
// prepared, so the next AddNew tries again and raises again rather than fill a row never sized.
void Cursor::prepareDefaults() {
    const int columns = int(table_->columns.size());
    std::vector<Default> defaults(columns);
    std::vector<Counter> counters;
    std::vector<char> inPrimaryKey = StoreRules::primaryKeyColumns(*table_);
    for (int c = 0; c < columns; ++c) {
        const ColumnInfo& column = table_->columns[c];
        Default& made = defaults[c];
        made.value = StoreRules::defaultFor(column);
        made.asText = ValueConverter::boundUtf8(made.value, made.utf8);
        try {
            StoreRules::check(column, made.value, inPrimaryKey[c] != 0, kSource);
        } catch (const vb::VbError&) {
            made.refused = true;
        }
        if (column.isAutoNumber())
            counters.push_back({c, connection_->autoNumber(table_->name, column.name)});
    }
    row_.resize(columns);
    touched_.assign(columns, 0);
    inPrimaryKey_ = std::move(inPrimaryKey);
    counters_ = std::move(counters);
    defaults_ = std::move(defaults);
}

void Cursor::addNew() {
    checkUsable();
    checkUpdatable();
    guarded([&] {
        if (defaults_.empty()) prepareDefaults();
        std::fill(row_.held.begin(), row_.held.end(), HeldDefault);
        std::fill(touched_.begin(), touched_.end(), 0);
        for (const Counter& counter : counters_) {
            const qint64 id = connection_->takeAutoNumber(*counter.number);
            if (id > std::numeric_limits<qint32>::max()) error::raise(error::Overflow, kSource);
            row_.numbers[counter.column] = double(id);
            row_.held[counter.column] = HeldWhole;
        }
        mode_ = Mode::Adding;
    });
}

void Cursor::edit() {
    checkUsable();
    checkUpdatable();
    checkRow();
    guarded([&] {
        if (defaults_.empty()) prepareDefaults();
        mode_ = Mode::None;
        // Only the selected columns can be read or written while editing: the others keep what they
        // held, and a wide table is not built anew for every row edited.
        for (int i = 0; i < fields_.size(); ++i) {
            if (tableColumns_[i] >= 0) row_.buffer[tableColumns_[i]] = value(i);
        }
        std::fill(row_.held.begin(), row_.held.end(), HeldVariant);
        std::fill(touched_.begin(), touched_.end(), 0);
        mode_ = Mode::Editing;
    });
}

// A text stored unchanged is empty only where the column allows it, and a number is never Null, so
// no rule can refuse them; a default was checked when it was made, and only a refused one raises.
inline void Cursor::validate(int column) const {
    const char held = row_.held[column];
    if (held == HeldVariant) {
        check(column, row_.buffer[column]);
    } else if (held == HeldDefault && defaults_[column].refused) {
        check(column, defaults_[column].value);
    }
}

void Cursor::check(int column, const QVariant& stored) const {
    atRow(column,
          [&] { StoreRules::check(table_->columns[column], stored, inPrimaryKey_[column] != 0, kSource); });
}

void Cursor::update() {
    checkUsable();
    if (mode_ == Mode::None) error::raise(error::UpdateWithoutAddNew, kSource);
    guarded([&] {
        if (mode_ == Mode::Adding) {
            insertRow();
        } else {
            updateRow();
        }
        mode_ = Mode::None;
    });
}

void Cursor::insertRow() {
    const int columns = int(table_->columns.size());
    for (int c = 0; c < columns; ++c) validate(c);
    // Rows already out on the lane go before this one: naming the handle settles nothing.
    sqlite3* db = insert_ ? connection_->unsettledHandle() : connection_->handle();
    if (!insert_) {
        QStringList names;
        QStringList marks;
        for (const ColumnInfo& column : table_->columns) {
            names << quoteName(column.name);
            marks << QStringLiteral("?");
        }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoteName(table_->name), names.join(','), marks.join(','))
                                   .toUtf8();
        const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &insert_, nullptr);
        if (rc != SQLITE_OK) error::raiseSqlite(db, rc, kSource);
    }
    if (RowLane::enabled() && connection_->rowsMayLeave()) {
        // Rows written before may commit their batch as they are taken: the batch this row joins is
        // begun after that.
        RowLane::makeRoom(db);
        connection_->beginLaneWrite();
        sendRow(db);
        return;
    }
    connection_->beginRowWrite();
    for (int c = 0; c < columns; ++c) bindColumn(insert_, c + 1, c, row_, defaults_.data());
    const int rc = sqlite3_step(insert_);
    if (rc != SQLITE_DONE) {
        try {
            atRow(-1, [&] { error::raiseSqlite(db, rc, kSource); });
        } catch (...) {
            sqlite3_reset(insert_);
            throw;
        }
    }
    sqlite3_reset(insert_);
    noteCounters(row_);
    connection_->rowWritten();
}

// The values go with the row; the next row is built in the buffers of the one sent before. A counter
// moves past the row's number now, as the next AddNew may come before the row is written.
void Cursor::sendRow(sqlite3* db) {
    noteCounters(row_);
    SentRow* sent = nullptr;
    if (spareRows_.empty()) {
        sentRows_.push_back(std::make_unique<SentRow>(*this, int(table_->columns.size())));
        sent = sentRows_.back().get();
    } else {
        sent = spareRows_.back();
        spareRows_.pop_back();
    }
    std::swap(row_, sent->values);
    sent->db = db;
    sent->stmt = insert_;
    sent->defaults = defaults_.data();
    sent->failure.reset();
    sent->hook = engineHook();
    if (sent->hook && sent->path != connection_->path()) sent->path = connection_->path();
    RowLane::send(*sent);
}

// A counter moves past the number a new row stores.
void Cursor::noteCounters(const HeldRow& row) {
    for (const Counter& counter : counters_) {
        const int c = counter.column;
        // A counter's own number is held whole: no Variant to read it back.
        const qint64 stored =
            row.held[c] == HeldWhole ? qint64(int(row.numbers[c])) : heldValue(row, c).toLongLong();
        connection_->noteAutoNumber(*counter.number, stored);
    }
}

void Cursor::HeldRow::resize(int columns) {
    held.assign(columns, HeldDefault);
    buffer.resize(columns);
    texts.resize(columns);
    numbers.resize(columns);
}

inline void Cursor::bindColumn(sqlite3_stmt* stmt, int position, int column, HeldRow& row,
                               const Default* defaults) {
    switch (row.held[column]) {
        case HeldText:
        case HeldDate: {
            const std::string& text = row.texts[column];
            sqlite3_bind_text(stmt, position, text.data(), int(text.size()), SQLITE_STATIC);
            break;
        }
        case HeldWhole:
        case HeldFlag:
            sqlite3_bind_int(stmt, position, int(row.numbers[column]));
            break;
        case HeldReal:
            sqlite3_bind_double(stmt, position, row.numbers[column]);
            break;
        case HeldDefault: {
            const Default& made = defaults[column];
            if (made.asText) {
                sqlite3_bind_text(stmt, position, made.utf8.data(), int(made.utf8.size()), SQLITE_STATIC);
            } else {
                ValueConverter::bind(stmt, position, made.value);
            }
            break;
        }
        default:
            ValueConverter::bind(stmt, position, row.buffer[column], row.texts[column]);
            break;
    }
}

void Cursor::updateRow() {
    QStringList assignments;
    QList<int> changed;
    for (int c = 0; c < int(touched_.size()); ++c) {
        if (!touched_[c]) continue;
        validate(c);
        assignments << quoteName(table_->columns[c].name) + QStringLiteral(" = ?");
        changed << c;
    }
    std::vector<QVariant> after(fields_.size());
    for (int i = 0; i < fields_.size(); ++i) after[i] = value(i);
    if (!changed.isEmpty()) {
        connection_->beginRowWrite();
        Statement& st = statement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                      .arg(quoteName(table_->name), assignments.join(", ")));
        for (int k = 0; k < changed.size(); ++k)
            bindColumn(st.handle(), k + 1, changed[k], row_, defaults_.data());
        st.bind(int(changed.size()) + 1, currentRowid());
        atRow(-1, [&] { st.run(); });
        edited_.insert(currentRowid());
        connection_->rowWritten();
    }
    overlay_ = std::move(after);
}

qint64 Cursor::currentRowid() const {
    return sqlite3_column_int64(select_, 0);
}

void Cursor::cancelUpdate() {
    checkUsable();
    if (mode_ == Mode::None) error::raise(error::UpdateWithoutAddNew, kSource);
    mode_ = Mode::None;
}

void Cursor::deleteCurrent() {
    checkUsable();
    checkUpdatable();
    checkRow();
    guarded([&] {
        mode_ = Mode::None;
        connection_->beginRowWrite();
        statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteName(table_->name)))
            .bind(1, currentRowid())
            .run();
        connection_->rowWritten();
        deleted_ = true;
        overlay_.clear();
    });
}

Statement& Cursor::statement(const QString& sql) {
    connection_->settleRow();
    auto it = writes_.find(sql);
    if (it == writes_.end()) it = writes_.emplace(sql, Statement(connection_->handle(), sql, kSource)).first;
    it->second.reset();
    return it->second;
}

// A failure of the last row sent is raised once all is closed.
void Cursor::close() {
    std::exception_ptr failure;
    try {
        if (rowsOut()) RowLane::settleAll();
    } catch (...) {
        failure = std::current_exception();
    }
    writes_.clear();
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_finalize(select_);
    select_ = nullptr;
    mode_ = Mode::None;
    atEnd_ = true;
    if (failure) std::rethrow_exception(failure);
}

}  // namespace jet
