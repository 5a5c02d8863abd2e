/*
 * Lends prepared statements by their SQL text. take() prepares a text on first use and keeps it;
 * the lease marks the entry lent, then resets the statement and clears the mark when destroyed.
 */
#include "platform/jet/StatementCache.h"

#include <utility>

namespace jet {

StatementCache::Lease::Lease(std::shared_ptr<Entry> kept) : kept_(std::move(kept)) {
    kept_->lent = true;
    statement_ = &kept_->statement;
}

StatementCache::Lease::Lease(Statement own) : own_(std::move(own)) {
    statement_ = &*own_;
}

StatementCache::Lease::Lease(Lease&& other) noexcept
    : kept_(std::move(other.kept_)), own_(std::move(other.own_)), statement_(other.statement_) {
    // An owned statement lives inside the lease itself, so the pointer must follow it to the new
    // object.
    if (own_) statement_ = &*own_;
    other.statement_ = nullptr;
}

StatementCache::Lease::~Lease() {
    if (!statement_) return;
    statement_->reset();
    if (kept_) kept_->lent = false;
}

StatementCache::Lease StatementCache::take(const QString& sql) {
    auto it = kept_.constFind(sql);
    if (it == kept_.constEnd())
        it = kept_.insert(sql, std::make_shared<Entry>(Entry{Statement(db_, sql, source_)}));
    if ((*it)->lent) return Lease(Statement(db_, sql, source_));
    return Lease(*it);
}

void StatementCache::clear() {
    kept_.clear();
}

}  // namespace jet
