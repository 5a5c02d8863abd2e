#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

// One prepared SQLite statement; failures become the engine's errors with the given source.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& source);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return stmt_; }

    Statement& bind(int position, const QString& text);
    Statement& bind(int position, qint64 number);
    Statement& bindVariant(int position, const QVariant& value);  // Null, bool, numbers, text
    // True while on a row, false at the end.
    bool step();
    // Runs to the end; returns the rows changed.
    int run();
    void reset();

    QString text(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const;  // by storage class

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString source_;
};

// "name" quoted for SQLite.
QString quoteName(const QString& name);

}  // namespace jet
