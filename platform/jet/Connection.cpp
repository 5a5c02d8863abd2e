#include "platform/jet/Connection.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/EngineHook.h"
#include "platform/jet/PrivateCopy.h"
#include "platform/jet/RowLane.h"
#include "platform/jet/SequentialReads.h"
#include "platform/jet/SqlFunctions.h"
#include "platform/jet/Statement.h"
#include "platform/vb/VbError.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.Database");

QString key(const QString& table, const QString& column = QString()) {
    return (table + QLatin1Char('\n') + column).toCaseFolded();
}

qint64 nextSerial() {
    static qint64 serial = 0;
    return ++serial;
}

std::vector<Connection*>& openConnections() {
    static std::vector<Connection*> connections;
    return connections;
}

qint64& spilledPagesOfClosed() {
    static qint64 pages = 0;
    return pages;
}

int cacheStatus(sqlite3* db, int what) {
    int current = 0;
    int highest = 0;
    sqlite3_db_status(db, what, &current, &highest, 0);
    return current;
}

std::optional<qint64>& timerDelay() {
    static std::optional<qint64> delay = Connection::kMillisecondsPerCommit;
    return delay;
}

// SQLite's page cache per connection. Several connections are open at once, each keeping its cache
// full until it closes: 16 MB each was about half of a large conversion's peak heap, and bought no
// speed. An old database is read through table by table and needs little beyond its inner pages. A
// batch of a second on a new one dirties more pages than 16 MB hold at a large installation anyway,
// so the spill in mid-batch comes a little earlier with the smaller cache, not newly.
const char* const kReadingCacheSize = "PRAGMA cache_size=-2048";
const char* const kWritingCacheSize = "PRAGMA cache_size=-8192";

void exec(sqlite3* db, const char* sql) {
    RowLane::expectSettled(db, sql);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error::raiseSqlite(db, rc, kSource);
}

}  // namespace

// SQLite counts every allocation under a process-wide lock unless told before its first use; row
// copies allocate per value and nothing here reads the counts. Too late (SQLite already started
// elsewhere in the process) changes nothing but the speed.
void Connection::configureLibrary() {
    static const int done = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(done);
}

std::shared_ptr<Connection> Connection::open(const QString& path, const QString& password, Mode mode) {
    configureLibrary();  // before the private copy below opens SQLite
    const bool create = mode == Mode::Create;
    const bool exists = fs::fileExists(path);
    if (create && exists) error::raise(error::DatabaseExists, kSource, path);
    if (!create && !exists) error::raise(error::FileNotFound, kSource, path);
    std::unique_ptr<PrivateCopy> copy;
    QString nativePath = fs::toNative(path);
    if (mode == Mode::ReadOnly && PrivateCopy::needed(nativePath)) {
        copy = std::make_unique<PrivateCopy>(path);
        nativePath = copy->nativePath();
    }
    const bool guarded = mode != Mode::ReadOnly && RowLane::enabled();
    sqlite3* db = openHandle(path, nativePath, mode, guarded);
    std::shared_ptr<Connection> connection(new Connection(db, path, nativePath, mode == Mode::ReadOnly));
    connection->guarded_ = guarded;
    connection->copy_ = std::move(copy);
    connection->commitSiblings();
    sqlite3_busy_timeout(db, 5000);
    try {
        if (!SqlFunctions::registerAll(db)) error::raise(error::ReservedError, kSource);
        if (mode != Mode::ReadOnly) {
            exec(db, "PRAGMA journal_mode=DELETE");
            // A commit ends by deleting its journal. Until the folder is synced a power loss may bring
            // the journal back, and the next open, finding it hot, rolls the commit back; EXTRA syncs
            // the folder after the deletion, so a commit made is a commit kept.
            exec(db, "PRAGMA synchronous=EXTRA");
        }
        exec(db, mode == Mode::ReadOnly ? kReadingCacheSize : kWritingCacheSize);
        // No mapping of the file: every page read through it stays counted against the process, so
        // a large installation's two main databases would need as much memory as they are large.
        // Reads go through the page cache above and the system's file cache.
        exec(db, "PRAGMA mmap_size=0");
        if (mode == Mode::ReadOnly)
            connection->catalogue_.describeMissing();
        else
            connection->catalogue_.ensure();
    } catch (const vb::VbError& e) {
        connection->close();
        if (e.number() == error::UnrecognizedFormat) error::raise(error::UnrecognizedFormat, kSource, path);
        throw;
    }
    if (create) {
        connection->catalogue_.setPassword(password);
    } else if (!connection->catalogue_.passwordMatches(password)) {
        connection->close();
        error::raise(error::NotValidPassword, kSource);
    }
    return connection;
}

sqlite3* Connection::openHandle(const QString& path, const QString& nativePath, Mode mode, bool guarded) {
    static const int kFlags[] = {SQLITE_OPEN_READWRITE, SQLITE_OPEN_READONLY,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE};
    sqlite3* db = nullptr;
    // An old database is walked table by table in file order: its pages are read a block at a time.
    const char* vfs = mode == Mode::ReadOnly ? SequentialReads::vfsName() : nullptr;
    // Only a connection whose rows may go to the row lane's thread is guarded by SQLite's own lock;
    // the others are used by one thread, and the lock on every bind and step costs a few per cent.
    const int threading = guarded ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(nativePath.toUtf8().constData(), &db, kFlags[int(mode)] | threading, vfs);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        error::raise(rc == SQLITE_NOTADB ? error::UnrecognizedFormat : error::FileNotFound, kSource, path);
    }
    return db;
}

Connection::Connection(sqlite3* db, const QString& path, const QString& nativePath, bool readOnly)
    : db_(db),
      serial_(nextSerial()),
      path_(path),
      nativePath_(nativePath),
      readOnly_(readOnly),
      catalogue_(db) {
    openConnections().push_back(this);
}

Connection::~Connection() {
    try {
        close();
    } catch (const vb::VbError& e) {
        // Nobody is left to tell; every Database handle was dropped without Close.
        qWarning("%s", e.what());
    }
}

// The rows this connection changed (catalogue rows of a table change included), and SQLite's data
// version, which moves with every commit of another connection.
std::optional<ChangeStamp> Connection::changeStamp() const {
    if (!db_) return std::nullopt;
    RowLane::settleQuietly(db_);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<ChangeStamp> stamp;
    if (sqlite3_step(statement) == SQLITE_ROW)
        stamp = ChangeStamp{serial_, sqlite3_total_changes64(db_), sqlite3_column_int64(statement, 0)};
    sqlite3_finalize(statement);
    return stamp;
}

void Connection::raiseNotOpen(const QString& source) {
    if (!db_) error::raise(error::ObjectClosed, source);
    const vb::VbError failure = std::move(*keptFailure_);
    keptFailure_.reset();
    throw failure;
}

sqlite3* Connection::handle() {
    settleRow();
    return db_;
}

void Connection::settleRow() {
    RowLane::settle(db_);
}

Catalogue& Connection::catalogue() {
    settleRow();
    return catalogue_;
}

void Connection::close() {
    if (!db_) return;
    RowLane::settleQuietly(db_);  // a row still out that fails is kept, and raised below
    std::optional<vb::VbError> failure = std::move(keptFailure_);
    keptFailure_.reset();
    try {
        commit();
    } catch (const vb::VbError& e) {
        if (!failure) failure = e;
    }
    spilledPagesOfClosed() += cacheStatus(db_, SQLITE_DBSTATUS_CACHE_SPILL);
    catalogue_.close();
    RowLane::expectSettled(db_, "jet::Connection::close");
    sqlite3_close_v2(db_);  // statements still held by record sets finish the close when finalized
    db_ = nullptr;
    auto& connections = openConnections();
    connections.erase(std::remove(connections.begin(), connections.end(), this), connections.end());
    tables_.clear();
    counters_.clear();
    copy_.reset();
    if (failure) throw *failure;
}

void Connection::commitSiblings() {
    for (Connection* other : openConnections()) {
        if (other != this && other->inTransaction_ && other->nativePath_ == nativePath_)
            other->commitOrKeepFailure();
    }
}

void Connection::beginWrite() {
    RowLane::settleAll();  // nothing is written after a row that failed, in any database
    startWrite();
}

// A new row for the row lane: RowLane::makeRoom has settled the rows of other databases, and rows
// already out on this one go before it there.
void Connection::beginLaneWrite() {
    startWrite();
}

void Connection::startWrite() {
    checkOpen(kSource);
    if (readOnly_) error::raiseReadOnly(kSource, fs::toNative(path_));
    if (inTransaction_) return;
    commitSiblings();
    exec(db_, "BEGIN");
    inTransaction_ = true;
    pendingRows_ = 0;
    sinceBegin_.start();
    armTimerCommit();
}

void Connection::setTimerCommitDelay(std::optional<qint64> milliseconds) {
    timerDelay() = milliseconds;
}

std::optional<qint64> Connection::timerCommitDelay() {
    return timerDelay();
}

void Connection::armTimerCommit() {
    const std::optional<qint64> delay = timerDelay();
    if (!delay || !QCoreApplication::instance()) return;
    QTimer::singleShot(*delay, QCoreApplication::instance(), [weak = weak_from_this()] {
        if (const auto connection = weak.lock())
            connection->commitOrKeepFailure(EngineEvent::TimerCommitting);
    });
}

void Connection::fireTimerCommits() {
    // A copy: the engine hook runs inside each commit.
    const std::vector<Connection*> connections = openConnections();
    for (Connection* connection : connections) connection->commitOrKeepFailure(EngineEvent::TimerCommitting);
}

Connection::CacheUse Connection::cacheUse() {
    CacheUse use;
    use.spilledPages = spilledPagesOfClosed();
    for (const Connection* connection : openConnections()) {
        use.bytes += cacheStatus(connection->db_, SQLITE_DBSTATUS_CACHE_USED);
        use.spilledPages += cacheStatus(connection->db_, SQLITE_DBSTATUS_CACHE_SPILL);
    }
    return use;
}

void Connection::savepoint(const char* what) {
    if (qstrcmp(what, "BEGIN") == 0) {
        exec(db_, "SAVEPOINT jet_atomic");
    } else if (qstrcmp(what, "UNDO") == 0) {
        sqlite3_exec(db_, "ROLLBACK TO jet_atomic; RELEASE jet_atomic", nullptr, nullptr, nullptr);
        rolledBack();
    } else {
        exec(db_, "RELEASE jet_atomic");
    }
}

void Connection::beginRowWrite() {
    if (const EngineHook hook = engineHook()) hook(EngineEvent::WritingRow, path_);
    beginWrite();
}

void Connection::rowWritten() {
    if (const EngineHook hook = engineHook()) hook(EngineEvent::RowWritten, path_);
    if (++pendingRows_ >= kRowsPerCommit || sinceBegin_.elapsed() >= kMillisecondsPerCommit) commit();
}

void Connection::commit() {
    commitAs(EngineEvent::Committing);
}

void Connection::commitAs(EngineEvent event) {
    settleRow();
    // A read-only connection has nothing to commit; a counter taken for a row it refused stays unsaved.
    if (!db_ || readOnly_ || (!inTransaction_ && !countersDirty_)) return;
    if (heldCommits_ > 0) {
        commitHeld_ = true;  // made when the work in one batch ends
        return;
    }
    commitHeld_ = false;
    if (!inTransaction_) beginWrite();
    try {
        saveCounters();
        if (const EngineHook hook = engineHook()) hook(event, path_);
        exec(db_, "COMMIT");
    } catch (const vb::VbError& e) {
        abandonBatch();
        const vb::VbError failure = commitFailure(e);
        noteFailure(failure);
        throw failure;
    }
    inTransaction_ = false;
}

void Connection::noteFailure(const vb::VbError& failure) {
    if (!unsettledFailure_) unsettledFailure_ = failure;
}

void Connection::commitOrKeepFailure(EngineEvent event) noexcept {
    if (db_) RowLane::settleQuietly(db_);
    try {
        commitAs(event);
    } catch (const vb::VbError& e) {
        // The first failure is the one that lost rows; a later one adds nothing the caller can use.
        if (!keptFailure_) keptFailure_ = e;
    } catch (...) {
        const vb::VbError failure(error::ReservedError, error::description(error::ReservedError), kSource);
        noteFailure(failure);
        if (!keptFailure_) keptFailure_ = failure;
    }
}

void Connection::keepFailure(const vb::VbError& failure) noexcept {
    noteFailure(failure);
    if (!keptFailure_) keptFailure_ = failure;
}

void Connection::settle() {
    if (db_) {
        RowLane::settleQuietly(db_);  // a row's failure joins the unsettled ones
        try {
            commit();
        } catch (const vb::VbError&) {
            // Noted as unsettled: raised below.
        }
    }
    if (!unsettledFailure_) return;
    const vb::VbError failure = std::move(*unsettledFailure_);
    unsettledFailure_.reset();
    keptFailure_.reset();  // the same lost batch, told here
    throw failure;
}

// A failed COMMIT may or may not have ended the transaction (SQLite rolls back on a full disk or an
// I/O error); either way the batch is gone, and what this connection remembers of it goes too.
void Connection::abandonBatch() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    rolledBack();
    forgetMaxima();
    for (const auto& counter : std::as_const(counters_)) counter->dirty = countersDirty_ = true;
}

vb::VbError Connection::commitFailure(const vb::VbError& cause) const {
    const QString file = path_.section(QLatin1Char('\\'), -1);
    return vb::VbError(
        cause.number(),
        cause.description() + QStringLiteral("データベース '%1' への書き込みを確定できませんでした。"
                                             "最後の確定より後の変更は保存されていません。")
                                  .arg(file),
        kSource);
}

std::shared_ptr<const TableInfo> Connection::table(const QString& name) {
    checkOpen(kSource);
    if (catalogue_.changedElsewhere()) forgetChangesElsewhere();
    // As SQLite finds a table by its name.
    const QString k = Catalogue::folded(name);
    auto it = tables_.constFind(k);
    if (it != tables_.constEnd()) return *it;
    std::shared_ptr<const TableInfo> info;
    if (auto found = catalogue_.table(name)) info = std::make_shared<const TableInfo>(std::move(*found));
    if (info) tables_.insert(k, info);
    return info;
}

void Connection::schemaChanged() {
    tables_.clear();
}

// The schema may be back at a version it had before with other tables: what was known of any
// version goes.
void Connection::rolledBack() {
    schemaChanged();
    catalogue_.forgetSchema();
}

// Another connection committed: its tables, rows and counters may have changed in any way. A counter
// not yet saved stays (nobody else can have written while this connection held its batch).
void Connection::forgetChangesElsewhere() {
    schemaChanged();
    for (const auto& counter : std::as_const(counters_)) {
        counter->maximumKnown = false;
        if (counter->dirty) continue;
        const Catalogue::Counter stored = catalogue_.counter(counter->table, counter->column);
        if (stored.next == 0) continue;
        counter->next = stored.next;
        counter->step = stored.step;
    }
}

void Connection::schemaChanged(const QString& table) {
    tables_.remove(Catalogue::folded(table));
}

std::shared_ptr<Connection::AutoNumber> Connection::autoNumber(const QString& table, const QString& column) {
    checkOpen(kSource);
    const QString k = key(table, column);
    auto it = counters_.constFind(k);
    if (it != counters_.constEnd()) return *it;
    auto counter = std::make_shared<AutoNumber>();
    counter->table = table;
    counter->column = column;
    const Catalogue::Counter stored = catalogue_.counter(table, column);
    if (stored.next != 0) {
        counter->next = stored.next;
        counter->step = stored.step;
    }
    counters_.insert(k, counter);
    return counter;
}

void Connection::knowMaximum(AutoNumber& counter) {
    if (counter.maximumKnown) return;
    Statement st(
        db_,
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(quoteName(counter.column), quoteName(counter.table)),
        kSource);
    counter.maximum = st.step() && !st.isNull(0) ? st.integer(0) : 0;
    counter.maximumKnown = true;
}

qint64 Connection::takeAutoNumber(AutoNumber& counter) {
    knowMaximum(counter);
    const qint64 value = qMax(counter.next, counter.maximum + 1);
    counter.next = value + counter.step;
    counter.dirty = countersDirty_ = true;
    return value;
}

void Connection::noteAutoNumber(AutoNumber& counter, qint64 value) {
    if (counter.maximumKnown && value > counter.maximum) counter.maximum = value;
    if (value >= counter.next) {
        counter.next = value + 1;
        counter.dirty = countersDirty_ = true;
    }
}

void Connection::setAutoNumberSeed(const QString& table, const QString& column, qint64 seed, qint64 step) {
    const auto counter = autoNumber(table, column);
    counter->next = seed;
    counter->step = step <= 0 ? 1 : step;
    counter->maximumKnown = false;
    counter->dirty = countersDirty_ = true;
    beginRowWrite();
    rowWritten();
}

void Connection::forgetMaxima() {
    for (const auto& counter : std::as_const(counters_)) counter->maximumKnown = false;
}

void Connection::forgetCounters(const QString& table) {
    const QString prefix = key(table);
    for (auto it = counters_.begin(); it != counters_.end();) {
        it = it.key().startsWith(prefix) ? counters_.erase(it) : std::next(it);
    }
}

void Connection::saveCounters() {
    if (!countersDirty_) return;
    for (const auto& counter : std::as_const(counters_)) {
        if (!counter->dirty) continue;
        catalogue_.setCounter(counter->table, counter->column, {counter->next, counter->step});
        counter->dirty = false;
    }
    countersDirty_ = false;
}

}  // namespace jet
