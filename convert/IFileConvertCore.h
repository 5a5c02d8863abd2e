#pragma once

#include "convert/ProcedureResult.h"
#include "convert/common/OldInstallation.h"
#include "services/cGroupItems.h"

#include "platform/jet/Database.h"

#include <QString>
#include <memory>

class cProcessProgress;

// The file conversion core as the driver sees it: one procedure per folder key. Every procedure raises
// error 17 when the edition is 0, answers False at once when it finds the abort flag set before a file, and
// records any other failure itself.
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
    virtual ProcedureResult DoSystem() = 0;
    // The flag leaves out what the procedure's exclusion covers.
    virtual ProcedureResult DoDraw(bool exclusion) = 0;
    virtual ProcedureResult DoHtml(bool exclusion) = 0;
    virtual ProcedureResult DoIcon() = 0;
    virtual ProcedureResult DoLog() = 0;
    virtual ProcedureResult DoMail() = 0;
    virtual ProcedureResult DoPlan() = 0;
    virtual ProcedureResult DoOutput() = 0;
    virtual ProcedureResult DoReins() = 0;
    virtual ProcedureResult DoAgent() = 0;
    virtual ProcedureResult DoJpeg(bool exclusion) = 0;
    virtual ProcedureResult DoTemp(bool exclusion) = 0;
    virtual ProcedureResult DoPlacement() = 0;
    virtual ProcedureResult DoAdv() = 0;
    virtual ProcedureResult DoSns() = 0;
    virtual ProcedureResult DoPlugin() = 0;
    virtual ProcedureResult DoDb() = 0;
    virtual ProcedureResult DoDyn() = 0;
    virtual ProcedureResult DoInquiry() = 0;
    virtual ProcedureResult DoFileManager() = 0;
    virtual ProcedureResult DoCustFileManager() = 0;
    virtual ProcedureResult DoZipup() = 0;
};
