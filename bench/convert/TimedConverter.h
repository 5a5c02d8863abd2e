/*
 * Stands in for another IConverter and hands its calls on to it, timing the six operations on the
 * way. Those six go through timed(), which runs the call, appends an entry with its duration and
 * result, and returns that result; the remaining calls are plain forwards. Settings, paths and the
 * abort flag live in the inner converter alone, so the two cannot disagree. HeadlessWizardRun puts
 * an instance in the global Converter and reads timings() when the wizard has finished.
 */
#pragma once

#include "convert/IConverter.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

// The profile the wizard drives, passed through unchanged, with the time of each operation of a run
// (OpenDb, Check, Backup, Convert, CloseDb, Compact) kept in call order.
class TimedConverter : public IConverter {
public:
    // One entry per call, so an operation run twice leaves two; the bench adds up entries of the
    // same name within a repetition.
    struct Timing {
        QString operation;
        qint64 nanoseconds;
        bool succeeded;
    };

    // Needs a converter that is not null, since the forwards use it without a test.
    explicit TimedConverter(std::shared_ptr<IConverter> inner) : inner_(std::move(inner)) {}
    // Refers to the live list: read it when no operation is running, and copy it if it must
    // outlast this object.
    const QList<Timing>& timings() const { return timings_; }

    void setProcessProgress(std::shared_ptr<cProcessProgress> progress) override {
        // Moved on without keeping a reference here, so this wrapper does not prolong the life of
        // the progress object.
        inner_->setProcessProgress(std::move(progress));
    }
    QString ApplicationTitle() const override { return inner_->ApplicationTitle(); }
    QString ApplicationDescription() const override { return inner_->ApplicationDescription(); }
    QString Resource() const override { return inner_->Resource(); }
    QString ApplicationSymbol() const override { return inner_->ApplicationSymbol(); }
    void setApplicationType(qint32 type) override { inner_->setApplicationType(type); }
    qint32 ApplicationType() const override { return inner_->ApplicationType(); }
    QString OldApplicationName() const override { return inner_->OldApplicationName(); }
    void setConvertEdition(qint32 edition) override { inner_->setConvertEdition(edition); }
    qint32 ConvertEdition() const override { return inner_->ConvertEdition(); }
    void setOldApplicationPath(const QString& path) override { inner_->setOldApplicationPath(path); }
    QString OldApplicationPath() const override { return inner_->OldApplicationPath(); }
    void setOldApplicationFiles(cGroupItemsPtr files) override {
        inner_->setOldApplicationFiles(std::move(files));
    }
    QString OldDatabasePath() const override { return inner_->OldDatabasePath(); }
    OldInstallation OldInstallationRule() const override { return inner_->OldInstallationRule(); }
    QString OldMailDatabasePath() const override { return inner_->OldMailDatabasePath(); }
    QString OldDatabasePassword() const override { return inner_->OldDatabasePassword(); }
    QString NewDatabasePath() const override { return inner_->NewDatabasePath(); }
    QString NewMailDatabasePath() const override { return inner_->NewMailDatabasePath(); }
    QString NewDatabasePassword() const override { return inner_->NewDatabasePassword(); }
    QString NewSystemConfigPath() const override { return inner_->NewSystemConfigPath(); }
    QString ConvertDatabasePath() const override { return inner_->ConvertDatabasePath(); }
    bool OpenDb() override {
        return timed("OpenDb", [&] { return inner_->OpenDb(); });
    }
    bool CloseDb() override {
        return timed("CloseDb", [&] { return inner_->CloseDb(); });
    }
    bool Check() override {
        return timed("Check", [&] { return inner_->Check(); });
    }
    bool Backup() override {
        return timed("Backup", [&] { return inner_->Backup(); });
    }
    bool Compact() override {
        return timed("Compact", [&] { return inner_->Compact(); });
    }
    bool Convert(const QString& selection) override {
        // The lambda captures selection by reference, which holds because timed() runs it before
        // returning.
        return timed("Convert", [&] { return inner_->Convert(selection); });
    }
    bool OutProcessedfile(const QString& path) override { return inner_->OutProcessedfile(path); }
    // Goes straight to the inner converter, so an abort set while Convert is being timed is seen
    // there without waiting for the timing to end.
    void setAbort(bool abort) override { inner_->setAbort(abort); }
    bool Abort() const override { return inner_->Abort(); }
    void setForceOverride(bool force) override { inner_->setForceOverride(force); }
    void setExclusionHtml(bool exclude) override { inner_->setExclusionHtml(exclude); }
    void setExclusionJpeg(bool exclude) override { inner_->setExclusionJpeg(exclude); }
    void setExclusionTemp(bool exclude) override { inner_->setExclusionTemp(exclude); }
    void setExclusionDraw(bool exclude) override { inner_->setExclusionDraw(exclude); }
    QString VersionMark() const override { return inner_->VersionMark(); }
    void MarkConverted() override { inner_->MarkConverted(); }
    QString DatabaseList() const override { return inner_->DatabaseList(); }
    QString FolderList() const override { return inner_->FolderList(); }
    // HeadlessWizardRun reads this after the run and joins it with the shortfall lines.
    QStringList PassedOverKeys() const override { return inner_->PassedOverKeys(); }
    QString SettingsProblem() const override { return inner_->SettingsProblem(); }

private:
    // Notes the time of failures as well: a Backup that returns false after 1.5 s is kept as
    // "Backup", 1,500,000,000 and false. An exception from the work passes to the caller and
    // leaves no entry.
    template <class Work>
    bool timed(const char* operation, Work&& work) {
        QElapsedTimer timer;
        timer.start();
        // Held in a local so that the clock is read after the work and before the result goes
        // back.
        const bool succeeded = work();
        timings_.append({QString::fromLatin1(operation), timer.nsecsElapsed(), succeeded});
        return succeeded;
    }

    // Shared, so the wrapped converter lives at least as long as this object, even once the global
    // points elsewhere.
    std::shared_ptr<IConverter> inner_;
    // Appended to without a lock: operations must not overlap on different threads.
    QList<Timing> timings_;
};
