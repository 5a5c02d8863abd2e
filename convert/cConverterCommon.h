#pragma once

#include "convert/IDatabaseSet.h"
#include "convert/IDbConvertCore.h"
#include "convert/IFileConvertCore.h"
#include "services/cGroupItems.h"
#include "services/cStopWatch.h"
#include "services/cSubItems.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class cProcessProgress;
class cStopWatch;

// The conversion driver behind both product profiles: holds a run's settings, owns the database set,
// the two conversion cores, the processed-file lists of the last conversion and the two key lists,
// and runs the operations and the four stages of a conversion. Operations answer True for success
// and leave the reporting of failures to the result text and the log.
class cConverterCommon {
public:
    cConverterCommon();
    ~cConverterCommon();
    cConverterCommon(const cConverterCommon&) = delete;
    cConverterCommon& operator=(const cConverterCommon&) = delete;

    const QString& ConverterName() const { return converterName_; }
    void setConverterName(const QString& name) { converterName_ = name; }
    void setProcessProgress(std::shared_ptr<cProcessProgress> progress) { progress_ = std::move(progress); }
    qint32 ApplicationType() const { return applicationType_; }
    void setApplicationType(qint32 type) { applicationType_ = type; }
    qint32 ConvertEdition() const { return edition_; }
    void setConvertEdition(qint32 edition) { edition_ = edition; }
    const QString& OldApplicationPath() const { return oldApplicationPath_; }
    void setOldApplicationPath(const QString& path) { oldApplicationPath_ = path; }
    void setOldApplicationFiles(cGroupItemsPtr files) { oldApplicationFiles_ = std::move(files); }
    const QString& OldDatabasePath() const { return oldDatabasePath_; }
    void setOldDatabasePath(const QString& path) { oldDatabasePath_ = path; }
    // Handed on to the file core, which converts nothing in place inside an old installation.
    void setOldInstallation(const OldInstallation& rule) { oldInstallation_ = rule; }
    const QString& OldMailDatabasePath() const { return oldMailDatabasePath_; }
    void setOldMailDatabasePath(const QString& path) { oldMailDatabasePath_ = path; }
    const QString& OldDatabasePassword() const { return oldDatabasePassword_; }
    void setOldDatabasePassword(const QString& password) { oldDatabasePassword_ = password; }
    const QString& NewDatabasePath() const { return newDatabasePath_; }
    void setNewDatabasePath(const QString& path) { newDatabasePath_ = path; }
    const QString& NewMailDatabasePath() const { return newMailDatabasePath_; }
    void setNewMailDatabasePath(const QString& path) { newMailDatabasePath_ = path; }
    const QString& NewDatabasePassword() const { return newDatabasePassword_; }
    void setNewDatabasePassword(const QString& password) { newDatabasePassword_ = password; }
    const QString& ConvertDatabasePath() const { return convertDatabasePath_; }
    void setConvertDatabasePath(const QString& path) { convertDatabasePath_ = path; }
    const QString& ApplicationName() const { return applicationName_; }
    void setApplicationName(const QString& name) { applicationName_ = name; }
    const QString& VersionMark() const { return versionMark_; }
    void setVersionMark(const QString& mark) { versionMark_ = mark; }
    bool Abort() const { return abort_; }
    // Also hands the flag to the cores that exist.
    void setAbort(bool abort);
    void setForceOverride(bool force) { forceOverride_ = force; }
    void setExclusionHtml(bool exclude) { exclusionHtml_ = exclude; }
    void setExclusionJpeg(bool exclude) { exclusionJpeg_ = exclude; }
    void setExclusionTemp(bool exclude) { exclusionTemp_ = exclude; }
    void setExclusionDraw(bool exclude) { exclusionDraw_ = exclude; }
    // The key lists as comma-separated texts.
    static QString DatabaseList();
    static QString FolderList();

    bool OpenDB();
    // Closes the databases and shows the final caption, which tells a failed, aborted or incomplete
    // run from a complete one; False when a database could not be closed cleanly.
    bool CloseDB();
    bool Check(bool expectedNewSeries);
    bool Backup();
    bool Compact();
    // The selection is "1" or "0" for master data, system files, mail data and log files.
    bool Convert(const QString& selection);
    // Appends the processed-file list of the last Convert to the file, in CP932.
    bool OutProcessedfile(const QString& path);
    void AddProcessedFile(const QString& sourcePath, const QString& targetPath);
    // After a run that ended done or incomplete: stamps the new system settings file as converted
    // when the last Convert converted it. True when it wrote the stamp.
    bool MarkConverted(const QString& systemConfigPath);

    // What the last Convert registered; empty before the first.
    cGroupItemsPtr ProcessedSourceFiles() const { return processedSource_; }
    cGroupItemsPtr ProcessedTargetFiles() const { return processedTarget_; }
    // The keys of the last Convert whose procedure does not exist: passed over, never converted.
    const QStringList& PassedOverKeys() const { return passedOver_; }
    // Whether the last Convert left something undone: a key passed over, or a shortfall of a core.
    bool Incomplete() const;
    // Whether an operation of the run since the last OpenDB failed.
    bool RunFailed() const { return runFailed_; }
    // Whether the cores are alive (a Convert ended early keeps them).
    bool HasDbCore() const { return dbCore_ != nullptr; }
    bool HasFileCore() const { return fileCore_ != nullptr; }

private:
    // Runs one key's procedure: Missing takes no step, True a step, False or Empty ends the stage.
    // Nothing when the key has no procedure in the stage or its condition keeps it from running.
    using KeyHandler = std::function<std::optional<ProcedureResult>(const QString& key)>;

    // What ended a Convert early: the procedure's log label, its key in words (the table, or the
    // folder) and the label of the step inside it that reported the error; all empty for an abort.
    struct Stop {
        QString procedure;
        QString item;
        QString step;
    };

    // A category of the selection: its stage, its share of the primary bar and the database files
    // registered after the stage.
    struct Category {
        const char* stage;  // as the log names it
        bool (cConverterCommon::*run)();
        qint32 share;
        QString cConverterCommon::*oldDatabase;
        QString cConverterCommon::*newDatabase;
    };
    static const std::array<Category, 4> kCategories;

    bool runSelectedStages(const QString& selection);
    bool MasterToConvert();
    bool SystemToConvert();
    bool MailToConvert();
    bool LogToConvert();

    bool beginStage(const QString& stage, const QString& caption);
    void endStage(const QString& stage, cStopWatch& stageWatch);
    bool walkKeys(const QString& stage, const cSubItems& keys, cStopWatch& keyWatch,
                  const KeyHandler& handler);
    // Settles the keys that ran since the last settle in one commit and one sync, then counts them
    // done (each its time record); false when the settle failed.
    bool settleKeys(const QString& stage);
    std::optional<ProcedureResult> runKey(const QString& stage, const QString& key,
                                          const KeyHandler& handler);
    // The handlers of a stage's table and folder loops (the stage as its index in list order).
    KeyHandler tableKeys(int stage);
    KeyHandler folderKeys(int stage);
    void handDbCoreMasterSettings();
    void handFileCoreSettings(bool systemPass);
    // False when a commit failed while a check ran: the stage fails.
    bool runImageCheck();
    bool closingPass(const QString& stage, const QString& procedure, const std::function<void()>& pass);
    // Whether what the databases were given is committed, with no commit failed since the last
    // time; otherwise the failure is recorded as the procedure's and False answered.
    bool settled(const QString& procedure);
    bool settled(const QString& procedure, const QString& item);
    bool imageCheckAllowed() const;
    void passOver(const QString& stage, const QString& key);
    // The result text of a conversion that stopped part way: what failed (nothing for an abort), that
    // the new databases are half converted, and the backups to restore.
    void reportUnfinished(const Stop& stop) const;
    // A line of the result text, in lines that fit the result box; the log keeps it whole.
    static void appendResult(const QString& line, const QString& indent = QString());
    void removeLeftTemporaries() const;
    void reportNotStarted(const QString& reason);

    void ensureDbCore();
    void ensureFileCore();
    QString label(const QString& step) const;
    void logLabel(const QString& step) const;
    void showPrimaryCaption(const QString& caption) const;
    bool onDatabaseSet(const QString& step, const QString& caption, bool (IDatabaseSet::*operation)());
    jet::Database database(jet::Database (IDatabaseSet::*handle)()) const;
    void registerFile(cGroupItems& list, const QString& path);
    void writeTotals(qint32 elapsedMilliseconds) const;

    qint32 edition_ = 0;
    qint32 applicationType_ = 0;
    QString oldApplicationPath_;
    cGroupItemsPtr oldApplicationFiles_;
    cGroupItemsPtr processedSource_;
    cGroupItemsPtr processedTarget_;
    std::shared_ptr<cProcessProgress> progress_;
    std::unique_ptr<IDatabaseSet> databaseSet_;
    std::unique_ptr<IDbConvertCore> dbCore_;
    std::unique_ptr<IFileConvertCore> fileCore_;
    bool abort_ = false;
    bool forceOverride_ = false;
    bool exclusionHtml_ = false;
    bool exclusionJpeg_ = false;
    bool exclusionTemp_ = false;
    bool exclusionDraw_ = false;
    cSubItems tableKeys_;
    cSubItems folderKeys_;
    // The run's outcome so far.
    bool runFailed_ = false;
    bool backedUp_ = false;
    bool convertStarted_ = false;
    QStringList passedOver_;
    QSet<QString> succeededKeys_;  // keys whose procedure ran to success in this Convert
    QString runningProcedure_;     // the log label of the procedure running now
    QString runningItem_;          // its key in words
    Stop failed_;
    // A key whose procedure answered True but whose writes are not yet settled: not done yet.
    struct UnsettledKey {
        QString key;
        QString procedure;  // its log label; empty for a key that took its step without running
        QString item;
        qint32 milliseconds = 0;
    };
    QList<UnsettledKey> unsettled_;
    quint32 lastSettleTick_ = 0;  // when keys were last settled
    QString converterName_;
    QString oldDatabasePath_;
    OldInstallation oldInstallation_;
    QString oldMailDatabasePath_;
    QString oldDatabasePassword_;
    QString newDatabasePath_;
    QString newMailDatabasePath_;
    QString newDatabasePassword_;
    QString convertDatabasePath_;
    QString applicationName_;
    QString versionMark_;
};
