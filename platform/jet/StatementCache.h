#pragma once

#include "platform/jet/Statement.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;

namespace jet {

// Statements of fixed text kept prepared for one connection, so that looking up or describing a
// table does not parse its SQL again each time. A statement is lent out and reset when given back:
// a kept statement never holds a read of an old state of the file nor its lock. The same text taken
// again while lent gets a statement of its own.
class StatementCache {
public:
    StatementCache(sqlite3* db, const QString& source) : db_(db), source_(source) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    struct Entry;

    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Statement& operator*() const { return *statement_; }
        Statement* operator->() const { return statement_; }

    private:
        friend class StatementCache;
        explicit Lease(std::shared_ptr<Entry> kept);
        explicit Lease(Statement own);

        std::shared_ptr<Entry> kept_;
        std::optional<Statement> own_;
        Statement* statement_ = nullptr;
    };

    Lease take(const QString& sql);
    // Finalizes every kept statement; the connection is about to close.
    void clear();

    struct Entry {
        Statement statement;
        bool lent = false;
    };

private:
    sqlite3* db_;
    QString source_;
    QHash<QString, std::shared_ptr<Entry>> kept_;
};

}  // namespace jet
