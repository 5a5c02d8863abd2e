/*
 * Stands in for a real converter in tests and keeps a log, in calls, of what was asked of it and
 * in which order. The steps that can fail go through operation(), which logs the name, runs the
 * test's hook and takes the result from failing; setters put their value into the same log, into a
 * field that a getter returns, or both. A test fills hooks, failing, passedOver and
 * settingsProblem before the run and reads calls, selection and outPaths after it. The new paths
 * are worked out from ProgramFolder() at each call, the old ones from the path set last.
 */
#pragma once

#include "convert/IConverter.h"
#include "services/ProgramFolder.h"
#include "services/RunShortfalls.h"
#include "services/mShlwVB.h"

#include <QHash>
#include <QStringList>
#include <functional>

// A converter profile with the live profile's texts and paths that records the run's calls and
// answers each operation as the test says; a hook per operation stands for what happens inside it.
class FakeConverter : public IConverter {
public:
    void setProcessProgress(std::shared_ptr<cProcessProgress> progress) override {
        progress_ = std::move(progress);
        calls << "ProcessProgress";
    }
    QString ApplicationTitle() const override {
        return QStringLiteral("＠harbel-Velmor（Branchnet賃貸版）Ver.7 データコンバータ");
    }
    QString ApplicationDescription() const override {
        return QStringLiteral(
            "＠harbel-Velmor（Branchnet賃貸版）Ver.6用のデータを\r\n＠harbel-Velmor（Branchnet賃貸版）Ver."
            "7用のデータにコンバート"
            "します｡\r\n「管理者(Administrators)"
            "」権限のWindowsユーザーで実行してください。\r\n\r\nよろしければ「次へ」ボタンを押してく"
            "ださい。");
    }
    QString Resource() const override { return QStringLiteral("HARBELVELMOR"); }
    QString ApplicationSymbol() const override { return QStringLiteral("C"); }
    void setApplicationType(qint32 type) override {
        type_ = type;
        calls << "ApplicationType=" + QString::number(type);
    }
    qint32 ApplicationType() const override { return type_; }
    QString OldApplicationName() const override {
        return QStringLiteral("＠harbel-Velmor（Branchnet賃貸版）Ver.6");
    }
    // Stored without an entry in calls, like the old path below, so an expected call list must
    // name neither.
    void setConvertEdition(qint32 edition) override { edition_ = edition; }
    qint32 ConvertEdition() const override { return edition_; }
    void setOldApplicationPath(const QString& path) override { oldPath_ = path; }
    QString OldApplicationPath() const override { return oldPath_; }
    void setOldApplicationFiles(cGroupItemsPtr files) override {
        files_ = std::move(files);
        calls << "OldApplicationFiles";
    }
    QString OldDatabasePath() const override { return AddBackslash(oldPath_) + "db\\C6VmrDB.mdb"; }
    OldInstallation OldInstallationRule() const override { return OldInstallation("C6VmrDB.mdb"); }
    QString OldMailDatabasePath() const override { return AddBackslash(oldPath_) + "db\\C6VmrMailDB.mdb"; }
    QString OldDatabasePassword() const override { return QStringLiteral("old-secret"); }
    QString NewDatabasePath() const override { return AddBackslash(ProgramFolder()) + "db\\C7VmrDB.mdb"; }
    QString NewMailDatabasePath() const override {
        return AddBackslash(ProgramFolder()) + "db\\C7VmrMailDB.mdb";
    }
    QString NewDatabasePassword() const override { return QStringLiteral("new-secret"); }
    QString NewSystemConfigPath() const override {
        return AddBackslash(ProgramFolder()) + "system\\syscfg.ini";
    }
    QString ConvertDatabasePath() const override {
        return AddBackslash(ProgramFolder()) + "db\\ConvertDB.mdb";
    }
    bool OpenDb() override { return operation("OpenDb"); }
    bool CloseDb() override { return operation("CloseDb"); }
    bool Check() override { return operation("Check"); }
    bool Backup() override { return operation("Backup"); }
    bool Compact() override { return operation("Compact"); }
    // As the driver's, each conversion starts with no shortfalls of an earlier one.
    bool Convert(const QString& selection) override {
        this->selection = selection;
        // Has to come before operation(): a hook for Convert can add shortfalls of its own, and
        // clearing later would wipe them out.
        Shortfalls().Clear();
        return operation("Convert");
    }
    bool OutProcessedfile(const QString& path) override {
        // The path goes to outPaths because calls gets the bare name; it is stored first, so a
        // hook can already read it as the last entry.
        outPaths << path;
        return operation("OutProcessedfile");
    }
    void setAbort(bool abort) override {
        abort_ = abort;
        calls << QString("Abort=") + (abort ? "1" : "0");
    }
    bool Abort() const override { return abort_; }
    // The switches from here to ExclusionDraw leave nothing but their log entry, such as
    // ForceOverride=1 for true; no getter gives them back.
    void setForceOverride(bool force) override { calls << QString("ForceOverride=") + (force ? "1" : "0"); }
    void setExclusionHtml(bool exclude) override {
        calls << QString("ExclusionHtml=") + (exclude ? "1" : "0");
    }
    void setExclusionJpeg(bool exclude) override {
        calls << QString("ExclusionJpeg=") + (exclude ? "1" : "0");
    }
    void setExclusionTemp(bool exclude) override {
        calls << QString("ExclusionTemp=") + (exclude ? "1" : "0");
    }
    void setExclusionDraw(bool exclude) override {
        calls << QString("ExclusionDraw=") + (exclude ? "1" : "0");
    }
    QString VersionMark() const override { return QStringLiteral("C7Vmr"); }
    // Logged but not passed through operation(), so neither a hook nor an entry in failing has an
    // effect on it.
    void MarkConverted() override { calls << "MarkConverted"; }
    QString DatabaseList() const override { return {}; }
    QString FolderList() const override { return {}; }
    QStringList PassedOverKeys() const override { return passedOver; }
    QString SettingsProblem() const override { return settingsProblem; }

    bool operation(const QString& name) {
        calls << name;
        // The contains() check matters: operator[] on a missing key would insert an empty
        // std::function, and calling that throws std::bad_function_call.
        if (hooks.contains(name)) hooks[name]();
        // Looked up after the hook has run, so a hook can still decide the result of its own
        // operation by changing failing.
        return !failing.contains(name);
    }

    QStringList calls;
    // Names exactly as passed to operation(), such as OutProcessedfile with its small f; a
    // misspelt one matches nothing and the operation succeeds.
    QStringList failing;
    QHash<QString, std::function<void()>> hooks;
    QString selection;
    QStringList outPaths;
    QStringList passedOver;
    QString settingsProblem;
    std::shared_ptr<cProcessProgress> progress_;
    cGroupItemsPtr files_;

private:
    qint32 type_ = 0;
    qint32 edition_ = 2;
    QString oldPath_;
    bool abort_ = false;
};
