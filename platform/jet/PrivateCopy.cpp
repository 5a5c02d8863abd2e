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

// The file header says WAL mode (write or read version 2).
bool inWalMode(const QString& nativePath) {
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") &&
           (header[18] == 2 || header[19] == 2);
}

}  // namespace

bool PrivateCopy::needed(const QString& nativePath) {
    for (const char* side : kSideFiles)
        if (QFileInfo::exists(nativePath + QLatin1String(side))) return true;
    return inWalMode(nativePath);
}

PrivateCopy::PrivateCopy(const QString& path)
    : path_(path), folder_(QDir::tempPath() + QStringLiteral("/jetcopy-XXXXXX")) {
    const QString original = fs::toNative(path);
    if (!folder_.isValid()) copy(original, QString());
    nativePath_ = folder_.filePath(QFileInfo(original).fileName());
    copy(original, nativePath_);
    for (const char* side : kSideFiles)
        if (QFileInfo::exists(original + QLatin1String(side)))
            copy(original + QLatin1String(side), nativePath_ + QLatin1String(side));
    recover();
}

void PrivateCopy::copy(const QString& from, const QString& to) const {
    if (!to.isEmpty() && QFile::copy(from, to)) return;
    throw vb::VbError(
        error::DiskError,
        error::description(error::DiskError) +
            QStringLiteral("データベース '%1' を読み取るための一時コピーを作成できませんでした。").arg(path_),
        kSource);
}

// Reading the copy rolls its journal back or takes its log in; leaving WAL mode lets it be opened
// read-only without files beside it.
void PrivateCopy::recover() const {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(nativePath_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) error::raise(error::UnrecognizedFormat, kSource, path_);
}

}  // namespace jet
