#pragma once

#include "convert/ProcedureResult.h"
#include "convert/common/OldInstallation.h"
#include "services/cGroupItems.h"

#include "platform/jet/Database.h"

#include <QString>
#include <memory>

class cProcessProgress;

// The file conversion core as the driver sees it: one procedure per folder key. A procedure the core
// does not have yet answers Missing. Every procedure raises error 17 when the edition is 0, answers
// False at once when it finds the abort flag set before a file, and records any other failure itself.
class IFileConvertCore {
public:
    virtual ~IFileConvertCore() = default;

    virtual void setOldDatabase(jet::Database database) = 0;
    virtual void setNewDatabase(jet::Database database) = 0;
    virtual void setConvertDatabase(jet::Database database) = 0;
    virtual void setProcessProgress(std::shared_ptr<cProcessProgress> progress) = 0;
    // The scanned-file list: the only source of what is copied.
    virtual void setOldApplicationFiles(cGroupItemsPtr files) = 0;
    // The core registers every file pair it handles in these two lists.
    virtual void setProcessedSourceFiles(cGroupItemsPtr files) = 0;
    virtual void setProcessedTargetFiles(cGroupItemsPtr files) = 0;
    virtual void setSystemName(const QString& name) = 0;
    virtual void setOldApplicationPath(const QString& path) = 0;
    // What makes a folder an old installation: no file inside one is converted where it lies.
    virtual void setOldInstallation(const OldInstallation& rule) = 0;
    virtual void setConvertEdition(qint32 edition) = 0;
    virtual qint32 ConvertEdition() const = 0;
    virtual void setForceOverride(bool force) = 0;
    virtual void setVersionMark(const QString& mark) = 0;
    virtual void setAbort(bool abort) = 0;

    // Builds the property-list query the settings conversion of the system pass uses.
    virtual void InitPropertySql() {}

    // Settings files of the system folder.
    virtual ProcedureResult DoSystem() { return ProcedureResult::Missing; }
    // The flag leaves out what the procedure's exclusion covers.
    virtual ProcedureResult DoDraw(bool exclusion) {
        (void)exclusion;
        return ProcedureResult::Missing;
    }
    virtual ProcedureResult DoHtml(bool exclusion) {
        (void)exclusion;
        return ProcedureResult::Missing;
    }
    virtual ProcedureResult DoIcon() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoLog() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoMail() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoPlan() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoOutput() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoReins() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoAgent() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoJpeg(bool exclusion) {
        (void)exclusion;
        return ProcedureResult::Missing;
    }
    virtual ProcedureResult DoTemp(bool exclusion) {
        (void)exclusion;
        return ProcedureResult::Missing;
    }
    virtual ProcedureResult DoPlacement() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoAdv() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoSns() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoPlugin() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoDb() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoDyn() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoInquiry() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoFileManager() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoCustFileManager() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoZipup() { return ProcedureResult::Missing; }
};
