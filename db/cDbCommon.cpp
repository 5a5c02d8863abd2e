#include "db/cDbCommon.h"

#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Clock.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "services/mShlwVB.h"

#include <optional>

namespace {

const QString kPwd = QStringLiteral(";pwd=");

QString compactedPath(const QString& database) {
    return FindPathName(database, true) + QStringLiteral("compact_") + StripPath(database);
}

void commitIfOpen(jet::Database& db) {
    if (db.isOpen()) db.Commit();
}

// A compacted copy left by an earlier attempt goes, but never while it may be the only copy.
void deleteLeftover(const QString& database) {
    const QString compacted = compactedPath(database);
    if (fs::fileExists(compacted) && fs::fileExists(database)) fs::deleteFile(compacted);
}

}  // namespace

bool cDbCommon::OpenDb() {
    const QString* opening = nullptr;
    auto open = [&opening](const QString& path, const QString& password, auto how) {
        opening = &path;
        return how(path, kPwd + password);
    };
    try {
        // The old installation is read, never written.
        oldDb_ = open(oldPath_, oldPassword_, jet::OpenDatabaseReadOnly);
        newDb_ = open(newPath_, newPassword_, jet::OpenDatabase);
        oldMailDb_ = open(oldMailPath_, oldPassword_, jet::OpenDatabaseReadOnly);
        newMailDb_ = open(newMailPath_, newPassword_, jet::OpenDatabase);
        convertDb_ = open(convertPath_, QString(), jet::OpenDatabase);
        return true;
    } catch (const vb::VbError& error) {
        closeOpened();
        ReportError(QStringLiteral("[cDbCommon.OpenDb]"), error);
        // The engine's text does not always say which of the five it was.
        const QString line = QStringLiteral("データベース ") + fs::displayPath(*opening) +
                             QStringLiteral(" を開けませんでした。");
        Logger().WarnOut(line);
        ResultText().AppendLine(line);
        return false;
    }
}

void cDbCommon::closeOpened() {
    for (jet::Database* db : {&oldDb_, &newDb_, &oldMailDb_, &newMailDb_, &convertDb_}) {
        try {
            if (db->isOpen()) db->Close();
        } catch (const vb::VbError&) {
            // Already failing: the handle is dropped all the same.
        }
        *db = jet::Database();
    }
}

// Every database is settled even when one before it fails; the first failure is raised.
void cDbCommon::Settle() {
    std::optional<vb::VbError> failure;
    for (jet::Database* db : {&oldDb_, &newDb_, &oldMailDb_, &newMailDb_, &convertDb_}) {
        try {
            if (db->isOpen()) db->Settle();
        } catch (const vb::VbError& error) {
            if (!failure) failure = error;
        }
    }
    if (failure) throw *failure;
}

// Each database is closed even when one before it fails: a failed close (a commit the engine could
// not make) must not leave the others open and uncommitted. Every failure is recorded.
bool cDbCommon::CloseDb() {
    bool closed = true;
    for (jet::Database* db : {&oldDb_, &newDb_, &oldMailDb_, &newMailDb_, &convertDb_}) {
        try {
            db->Close();
        } catch (const vb::VbError& error) {
            ReportError(QStringLiteral("[cDbCommon.CloseDb]"), error);
            closed = false;
        }
    }
    for (jet::Database* db : {&oldDb_, &newDb_, &oldMailDb_, &newMailDb_, &convertDb_}) *db = jet::Database();
    return closed;
}

bool cDbCommon::Backup() {
    backupFiles_.clear();
    try {
        const QString folder = FindPathName(newPath_, true) + QStringLiteral("restore");
        if (!fs::folderExists(folder)) MakeSureDirectoryPathExists(folder);
        const QString prefix =
            QStringLiteral("CNV_") + vb::Now().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        // A file copy holds only what the engine has committed.
        commitIfOpen(newDb_);
        commitIfOpen(newMailDb_);
        const QStringList copies = {folder + QLatin1Char('\\') + prefix + StripPath(newPath_),
                                    folder + QLatin1Char('\\') + prefix + StripPath(newMailPath_)};
        fs::copyFile(newPath_, copies[0], true);
        fs::copyFile(newMailPath_, copies[1], true);
        backupFiles_ = copies;
        return true;
    } catch (const vb::VbError& error) {
        ReportError(QStringLiteral("[cDbCommon.Backup]"), error);
        return false;
    }
}

void cDbCommon::compactInto(const QString& database, const QString& compacted) const {
    jet::CompactDatabase(database, compacted, kPwd + newPassword_);
}

void cDbCommon::replaceByCompacted(const QString& compacted, const QString& database) {
    fs::moveFile(compacted, database, true);
    fs::syncFolder(FindPathName(database, false));
}

bool cDbCommon::Compact() {
    try {
        deleteLeftover(newPath_);
        deleteLeftover(newMailPath_);
        // A database without free space is its own compacted copy: copying it only costs the time.
        QStringList databases;
        for (const QString& database : {newPath_, newMailPath_})
            if (jet::HasFreeSpace(database, kPwd + newPassword_)) databases << database;
        // Every copy is made before any database is replaced, and each replacement is one rename, so a
        // failure at any step leaves every database present under its own name.
        for (const QString& database : databases) compactInto(database, compactedPath(database));
        for (const QString& database : databases) replaceByCompacted(compactedPath(database), database);
        return true;
    } catch (const vb::VbError& error) {
        ReportError(QStringLiteral("[cDbCommon.Compact]"), error);
        return false;
    }
}
