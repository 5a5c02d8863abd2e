#pragma once

#include "platform/jet/Connection.h"
#include "platform/jet/Field.h"
#include "platform/jet/Statement.h"
#include "platform/jet/StoredCell.h"
#include "platform/jet/TableInfo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace jet {

// The working part of a record set: walks the rows of one SELECT as SQLite delivers them and, when
// the SELECT reads one table plainly, adds, edits and deletes rows of that table with Jet's rules.
// Rows added to the table after opening do not show up in the walk.
class Cursor {
public:
    Cursor(std::shared_ptr<Connection> connection, const QString& jetSql);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    // A result column's name as DAO reports it: "T.col" as "col".
    static QString fieldName(const char* reported);
    Cursor& operator=(const Cursor&) = delete;

    bool eof() const { return atEnd_; }
    bool bof() const { return empty_; }
    long recordCount() const { return reached_; }
    void moveFirst();
    void moveNext();
    void moveLast();

    const QList<Field>& fields() const { return fields_; }
    const Field& field(const QString& name) const;  // without regard to case; 3265
    const Field& field(int position) const;         // 3265
    int fieldType(int position) const;
    QVariant value(int position) const;
    void setValue(int position, const QVariant& value);
    // setValue of the number as a Double, without making the Variant.
    void setNumber(int position, double number);
    // The current row's text as SQLite holds it (UTF-8), for a Text or Memo field whose value is a
    // text; nothing otherwise. Valid until the walk moves.
    std::optional<std::string_view> storedText(int position) const;
    // Stores a text given as UTF-8 unchanged, as setValue would store its QString, without making
    // one; false, with nothing done, for anything setValue would treat otherwise or refuse.
    bool setStoredText(int position, std::string_view utf8);
    // setStoredText of a text known to be plain UTF-8 (ValueConverter::plainUtf8Units) of this many
    // UTF-16 units, not checked again; units below 0 are found as setStoredText finds them.
    bool setPlainText(int position, std::string_view utf8, qsizetype units);
    // The current row's value of a whole-number, Double or Currency field holding a number, as
    // value() gives it, as a double; nothing otherwise (Null included). Never reads a Single.
    std::optional<double> storedNumber(int position) const;
    // What storedText, storedNumber and a Yes/No field's value() give, a Date field's stored text, or
    // that value() is Null, from one look at the cell: a copy asks for each cell once.
    StoredCell storedCell(int position) const;
    // setValue of a Yes/No value, without making the Variant.
    void setFlag(int position, bool flag);
    // Stores a Date field's stored text into a Date column unchanged, as setValue of its value would
    // store it; false, with nothing done, for any other column or text.
    bool setStoredDate(int position, std::string_view text);

    bool updatable() const { return updatable_; }
    int editMode() const { return int(mode_); }  // 0 none, 1 edit, 2 add (DAO's EditMode)
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    void close();

private:
    enum class Mode { None = 0, Editing = 1, Adding = 2 };

    // A row being added or edited, per table column: held says which of the others holds its value,
    // so that a new row starts from the defaults without copying them and a text or number goes in
    // without a Variant.
    struct HeldRow {
        std::vector<char> held;
        std::vector<QVariant> buffer;
        std::vector<std::string> texts;  // the UTF-8 bound until the step, given or written out
        std::vector<double> numbers;
        void resize(int columns);
    };

    void open(const QString& jetSql);
    void prepare(const QString& sql);
    void describeFields();
    void describeSlots();
    void step();
    void checkUsable() const;
    void checkRow() const;
    void checkUpdatable() const;
    void leaveRow();
    void prepareDefaults();
    void validate(int column) const;
    void check(int column, const QVariant& stored) const;
    int writableColumn(int position) const;  // the table column a store goes to; raises as Jet does
    void hold(int column, char where) {
        row_.held[column] = where;
        touched_[column] = 1;
    }
    QVariant heldValue(const HeldRow& row, int column) const;
    QVariant rowValue(int column) const;
    void insertRow();
    void sendRow(sqlite3* db);
    void noteCounters(const HeldRow& row);
    struct Default;
    static void bindColumn(sqlite3_stmt* stmt, int position, int column, HeldRow& row,
                           const Default* defaults);
    void updateRow();
    qint64 currentRowid() const;
    Statement& statement(const QString& sql);  // prepared once per record set
    template <class Work>
    decltype(auto) guarded(Work&& work);
    // Runs the work; a store error it raises names the table, the column and the row being stored.
    template <class Work>
    void atRow(int column, Work&& work) const;

    std::shared_ptr<Connection> connection_;
    sqlite3_stmt* select_ = nullptr;
    int offset_ = 0;  // 1 when the rowid leads the result columns
    bool updatable_ = false;
    std::shared_ptr<const TableInfo> table_;
    qint64 boundary_ = 0;  // largest rowid when opened
    QSet<qint64> edited_;  // rows changed in this walk; an index walk must not meet them twice

    QList<Field> fields_;
    std::vector<int> types_;         // Jet type per field, 0 for a computed column
    std::vector<int> tableColumns_;  // table column per field, -1 for a computed column
    // What a store into a field checks of its table column, read once when the fields are described
    // rather than asked of the column at every cell.
    struct Slot {
        int type = 0;        // the column's Jet type; 0 for a computed column
        qsizetype most = 0;  // the most UTF-16 units a Text or Memo column holds
        bool emptyAllowed = false;
        bool counter = false;  // an autonumber
    };
    std::vector<Slot> slots_;  // per field
    QStringList names_;
    mutable int nextGuess_ = 0;
    QHash<QString, int> byName_;
    QHash<QString, int> byFoldedName_;

    bool empty_ = true;
    bool atEnd_ = true;
    bool deleted_ = false;
    long position_ = -1;
    long reached_ = 0;

    Mode mode_ = Mode::None;
    HeldRow row_;
    // A column's default, made, checked and written out once per record set: the rows that keep it
    // bind it as it was made.
    struct Default {
        QVariant value;
        std::string utf8;  // what SQLite is given, when asText
        bool asText = false;
        bool refused = false;  // the store rules refuse it: every row that keeps it raises
    };
    std::vector<Default> defaults_;  // never changed once made
    std::vector<char> touched_;
    std::vector<QVariant> overlay_;  // per field, the current row after an edit was saved
    struct Counter {
        int column;
        std::shared_ptr<Connection::AutoNumber> number;
    };
    std::vector<Counter> counters_;  // the table's autonumber columns, in column order
    std::vector<char> inPrimaryKey_;
    sqlite3_stmt* insert_ = nullptr;
    class SentRow;
    std::vector<std::unique_ptr<SentRow>> sentRows_;  // new rows for the row lane, with their values
    std::vector<SentRow*> spareRows_;                 // those of them not out
    bool rowsOut() const { return spareRows_.size() != sentRows_.size(); }
    std::map<QString, Statement> writes_;  // UPDATE and DELETE texts
};

}  // namespace jet
