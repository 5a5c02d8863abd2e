#pragma once

#include "platform/jet/Property.h"
#include "platform/jet/StoredCell.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <string_view>

namespace jet {

struct FieldState;

// A column: of a table definition (its schema, written through to the catalogue once the table
// exists), of an index (its name only), or of a record set (its schema and the current row's value).
// A handle: copies refer to the same field.
class Field {
public:
    Field() = default;

    bool isValid() const { return state_ != nullptr; }

    QString Name() const;
    int Type() const;
    long Size() const;
    long Attributes() const;
    QString DefaultValue() const;
    bool AllowZeroLength() const;
    bool Required() const;
    int OrdinalPosition() const;

    void setAttributes(long attributes);
    void setDefaultValue(const QString& text);
    void setAllowZeroLength(bool allow);
    void setRequired(bool required);

    // The current row's value (Null is vb::Null()); on a record set only. Raises 3021 without a row.
    QVariant Value() const;
    // Stores the value into the row being added or edited, converted to the column's type.
    void setValue(const QVariant& value) const;
    // A copy between record sets without a QString on the way: the current row's text as SQLite holds
    // it (UTF-8), for a Text or Memo field holding one, valid until its record set moves; and the
    // store of such a text, false (nothing done) whenever setValue must do it instead.
    std::optional<std::string_view> storedText() const;
    bool setStoredText(std::string_view utf8) const;
    // setStoredText of a text already found plain (ValueConverter::plainUtf8Units) with this many
    // units, which is not checked again.
    bool setPlainText(std::string_view utf8, qsizetype units) const;
    // A number between record sets without a Variant on the way: the current row's value of a
    // whole-number, Double or Currency field as a double, nothing for any other; and setValue of a
    // Double.
    std::optional<double> storedNumber() const;
    void setNumber(double number) const;
    // Those readings from one look at the cell, a Yes/No field's value and a Null among them; and
    // setValue of a Yes/No value.
    StoredCell storedCell() const;
    void setFlag(bool flag) const;
    bool setStoredDate(std::string_view text) const;

    Property CreateProperty(const QString& name, int type, const QVariant& value) const;
    void AppendProperty(const Property& property);  // 3367 when it exists
    QList<Property> Properties() const;
    QVariant PropertyValue(const QString& name) const;  // 3270 when it does not exist

private:
    friend class TableDef;
    friend class Index;
    friend class Cursor;
    explicit Field(std::shared_ptr<FieldState> state) : state_(std::move(state)) {}
    // Asked at every cell a record set copies: inline.
    FieldState& state() const {
        if (!state_) [[unlikely]]
            raiseClosed();
        return *state_;
    }
    [[noreturn]] static void raiseClosed();

    std::shared_ptr<FieldState> state_;
};

}  // namespace jet
