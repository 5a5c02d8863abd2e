#include "platform/jet/PrivateCopy.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/EngineError.h"
#include "platform/vb/VbError.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.DBEngine");
// What SQLite keeps beside a database while a write is open or a log is not yet taken in.
const char* const kSideFiles[] = {"-journal", "-wal"};
// The copy folders are this program's by their name and hold their owner's lock.
const QString kFolderPrefix = QStringLiteral("vmrconv-jetcopy-");
const QString kLockName = QStringLiteral("owner.lock");

// The file header says WAL mode (write or read version 2).
bool inWalMode(const QString& nativePath) {
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") &&
           (header[18] == 2 || header[19] == 2);
}

// Never stale by age: only an owner that is gone gives its lock up.
std::unique_ptr<QLockFile> lockIn(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + u'/' + kLockName);
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

bool PrivateCopy::needed(const QString& nativePath) {
    for (const char* side : kSideFiles)
        if (QFileInfo::exists(nativePath + QLatin1String(side))) return true;
    return inWalMode(nativePath);
}

PrivateCopy::PrivateCopy(const QString& path)
    : path_(path), folder_(QDir::tempPath() + u'/' + kFolderPrefix + QStringLiteral("XXXXXX")) {
    const QString original = fs::toNative(path);
    if (!folder_.isValid()) copy(original, QString());
    lock_ = lockIn(folder_.path());
    if (!lock_->tryLock(0)) copy(original, QString());
    nativePath_ = folder_.filePath(QFileInfo(original).fileName());
    copy(original, nativePath_);
    bool withSideFile = false;
    for (const char* side : kSideFiles) {
        if (!QFileInfo::exists(original + QLatin1String(side))) continue;
        copy(original + QLatin1String(side), nativePath_ + QLatin1String(side));
        withSideFile = true;
    }
    recover(withSideFile);
}

// QFile::copy keeps the original's mode: a read-only original would give a copy that SQLite cannot
// recover. The copy is the owner's alone, to read and write.
void PrivateCopy::copy(const QString& from, const QString& to) const {
    if (!to.isEmpty() && QFile::copy(from, to) &&
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    throw vb::VbError(
        error::DiskError,
        error::description(error::DiskError) +
            QStringLiteral("データベース '%1' を読み取るための一時コピーを作成できませんでした。").arg(path_),
        kSource);
}

// Reading the copy rolls its journal back or takes its log in; leaving WAL mode lets it be opened
// read-only without files beside it.
void PrivateCopy::recover(bool withSideFile) const {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(nativePath_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK) return;
    if (!withSideFile) error::raise(error::UnrecognizedFormat, kSource, path_);
    throw vb::VbError(error::UnrecognizedFormat,
                      QStringLiteral("データベース '%1' をジャーナルから復旧できませんでした。").arg(path_),
                      kSource);
}

QStringList PrivateCopy::sweepLeftovers() {
    QStringList removed;
    const QDir temporary(QDir::tempPath());
    for (const QString& name :
         temporary.entryList({kFolderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = temporary.filePath(name);
        if (!QFileInfo::exists(folder + u'/' + kLockName)) continue;  // not yet locked: still being made
        std::unique_ptr<QLockFile> lock = lockIn(folder);
        if (!lock->tryLock(0)) continue;
        lock->unlock();
        if (QDir(folder).removeRecursively()) removed << folder;
    }
    return removed;
}

}  // namespace jet
