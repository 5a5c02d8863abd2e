#pragma once

#include "convert/common/OldInstallation.h"
#include "services/cGroupItems.h"

#include <QString>
#include <QStringList>
#include <memory>

class cProcessProgress;

// What the wizard and the developer console drive a conversion through: the texts the wizard shows,
// the paths and passwords of the five databases, the user's choices and the run's operations.
class IConverter {
public:
    virtual ~IConverter() = default;

    // Lent for the next run.
    virtual void setProcessProgress(std::shared_ptr<cProcessProgress> progress) = 0;
    virtual QString ApplicationTitle() const = 0;
    virtual QString ApplicationDescription() const = 0;
    // The banner bitmap's resource name.
    virtual QString Resource() const = 0;
    virtual QString ApplicationSymbol() const = 0;
    // 0 standalone, 1 multi-branch.
    virtual void setApplicationType(qint32 type) = 0;
    virtual qint32 ApplicationType() const = 0;
    virtual QString OldApplicationName() const = 0;
    // 1 older product line, 2 newer product line.
    virtual void setConvertEdition(qint32 edition) = 0;
    virtual qint32 ConvertEdition() const = 0;
    virtual void setOldApplicationPath(const QString& path) = 0;
    virtual QString OldApplicationPath() const = 0;
    // The scanned-file list, lent.
    virtual void setOldApplicationFiles(cGroupItemsPtr files) = 0;
    virtual QString OldDatabasePath() const = 0;
    // What makes a folder an old installation of this product line.
    virtual OldInstallation OldInstallationRule() const = 0;
    virtual QString OldMailDatabasePath() const = 0;
    virtual QString OldDatabasePassword() const = 0;
    virtual QString NewDatabasePath() const = 0;
    virtual QString NewMailDatabasePath() const = 0;
    virtual QString NewDatabasePassword() const = 0;
    virtual QString NewSystemConfigPath() const = 0;
    virtual QString ConvertDatabasePath() const = 0;
    virtual bool OpenDb() = 0;
    virtual bool CloseDb() = 0;
    virtual bool Check() = 0;
    virtual bool Backup() = 0;
    virtual bool Compact() = 0;
    // Four characters "1" or "0": master data, system files, mail data, log files.
    virtual bool Convert(const QString& selection) = 0;
    virtual bool OutProcessedfile(const QString& path) = 0;
    virtual void setAbort(bool abort) = 0;
    virtual bool Abort() const = 0;
    virtual void setForceOverride(bool force) = 0;
    virtual void setExclusionHtml(bool exclude) = 0;
    virtual void setExclusionJpeg(bool exclude) = 0;
    virtual void setExclusionTemp(bool exclude) = 0;
    virtual void setExclusionDraw(bool exclude) = 0;
    // Names the conversion stamp ("Version_" plus the mark).
    virtual QString VersionMark() const = 0;
    // Called once a run has ended done or incomplete: stamps the new system settings file, when the run
    // converted it, so that the next run is no first conversion. Until then a run that failed or was cut off
    // leaves the next one a first conversion, which overwrites what the cut run half did.
    virtual void MarkConverted() {}
    virtual QString DatabaseList() const = 0;
    virtual QString FolderList() const = 0;
    // The keys the last Convert passed over because their procedure does not exist; a run with any
    // is not complete.
    virtual QStringList PassedOverKeys() const { return {}; }
    // Why the databases cannot be opened with the settings of conv.ini (a missing file, section or
    // password entry, named), or the empty text. Never holds a password.
    virtual QString SettingsProblem() const { return {}; }
};
