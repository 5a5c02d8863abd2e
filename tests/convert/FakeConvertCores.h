/*
 * Supplies fakes of the two conversion cores and of the database set, for tests that drive a
 * converter without converting anything. A core's procedure passes its name, and its argument if
 * it takes one, to the shared CoreJournal, which notes the call, runs an optional hook and looks
 * up the answer in a script. The database set notes and answers in the same manner through its own
 * State. The test holds a shared_ptr to journal and state, so it can script them before the run
 * and read them after the fakes are gone.
 */
#pragma once

#include "convert/IDatabaseSet.h"
#include "tests/convert/MissingConvertCores.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

// What the fakes saw, shared by the fakes of one test and kept after the driver drops them.
struct CoreJournal {
    QStringList calls;                       // "Do物件(T_不要物件)", "setAbort(1)", ...
    QHash<QString, ProcedureResult> script;  // by procedure name; True when absent
    // Runs after the call is noted and before its answer is looked up, so a hook can still change
    // the answer of the procedure that is running.
    std::function<void(const QString& procedure)> onCall;
    bool photoCheckResult = false;
    // The made counts only grow, while the alive counts fall again in the destructors: made 1 with
    // alive 0 means that a core was created and dropped.
    int dbCoresMade = 0;
    int fileCoresMade = 0;
    int dbCoresAlive = 0;
    int fileCoresAlive = 0;
    // Stays -1 until the database core is given an edition, so "not set" can be told from edition
    // 0.
    qint32 lastDbEdition = -1;
    QString lastSystemName;
    QString lastVersionMark;
    bool lastForceOverride = false;
    // The state of the handle when it was handed over; closing the database later does not change
    // it.
    bool oldDatabaseOpen = false;
    cGroupItemsPtr fileCoreTargets;  // the processed target list the file core was given

    // call("Do物件", "T") notes "Do物件(T)". A null argument leaves the brackets out, while an empty
    // one that is not null gives "Do物件()". The script is looked up by the bare name, so one entry
    // answers for all arguments.
    ProcedureResult call(const QString& procedure, const QString& argument = QString()) {
        calls.append(argument.isNull() ? procedure : procedure + "(" + argument + ")");
        if (onCall) onCall(procedure);
        return script.value(procedure, ProcedureResult::True);
    }
    // Compares whole entries: "Do物件" does not count "Do物件(T)".
    int count(const QString& entry) const { return int(calls.count(entry)); }
};

// The noted text is made from the method's own name, so journal entries and script keys match the
// declarations. The override makes the build fail if the base has no such procedure. The class
// using the macro needs a member called journal.
#define FAKE_PLAIN(procedure)                             \
    ProcedureResult procedure() override {                \
        return journal->call(QStringLiteral(#procedure)); \
    }

class FakeDbCore : public MissingDbCore {
public:
    explicit FakeDbCore(std::shared_ptr<CoreJournal> j) : journal(std::move(j)) {
        ++journal->dbCoresMade;
        ++journal->dbCoresAlive;
    }
    ~FakeDbCore() override { --journal->dbCoresAlive; }

    // Of the databases handed to this core, only the old main one is looked at, and only for
    // whether it is open.
    void setOldDatabase(jet::Database database) override { journal->oldDatabaseOpen = database.isOpen(); }
    void setNewDatabase(jet::Database) override {}
    void setOldMailDatabase(jet::Database) override {}
    void setNewMailDatabase(jet::Database) override {}
    void setConvertDatabase(jet::Database) override {}
    void setProcessProgress(std::shared_ptr<cProcessProgress>) override {}
    void setOldApplicationFiles(cGroupItemsPtr) override {}
    void setProcessedSourceFiles(cGroupItemsPtr) override {}
    void setProcessedTargetFiles(cGroupItemsPtr) override {}
    void setOldApplicationPath(const QString&) override {}
    void setConvertEdition(qint32 edition) override { journal->lastDbEdition = edition; }
    // The bool is written as a number, so true gives "db.setAbort(1)"; the prefix keeps it apart
    // from the file core's entry in the same list. It goes straight into the list, so onCall does
    // not run for it.
    void setAbort(bool abort) override {
        journal->calls.append(QStringLiteral("db.setAbort(%1)").arg(abort));
    }

    FAKE_PLAIN(Do共通定義)
    FAKE_PLAIN(Do種目)
    FAKE_PLAIN(Do特選)
    FAKE_PLAIN(Do特色)
    FAKE_PLAIN(Doエリア)
    FAKE_PLAIN(Do沿線)
    FAKE_PLAIN(Do駅名)
    FAKE_PLAIN(Doエリア駅)
    FAKE_PLAIN(Do間取)
    FAKE_PLAIN(Do検索条件)
    FAKE_PLAIN(Do固定キー)
    FAKE_PLAIN(Doアクション)
    FAKE_PLAIN(Doルール)
    FAKE_PLAIN(Doランク)
    ProcedureResult Do物件(const QString& table) override {
        // Written out because FAKE_PLAIN passes no argument; the table in the note tells apart the
        // calls made for different tables.
        return journal->call(QStringLiteral("Do物件"), table);
    }
    FAKE_PLAIN(Do諸費用)
    FAKE_PLAIN(Do価格履歴)
    FAKE_PLAIN(Do物件分類履歴)
    FAKE_PLAIN(Do顧客)
    FAKE_PLAIN(Do顧客希望)
    FAKE_PLAIN(Do送信済み)
    FAKE_PLAIN(Doスケジュール)
    FAKE_PLAIN(Doスケジュール管理)
    FAKE_PLAIN(Do接客状況)
    FAKE_PLAIN(Do帯送信用雛型説明)
    FAKE_PLAIN(Do業者)
    FAKE_PLAIN(Do業者FAX)
    FAKE_PLAIN(Do口座番号)
    FAKE_PLAIN(Doデータパスマスタ)
    FAKE_PLAIN(Do客付ダウンロードマスタ)
    FAKE_PLAIN(Do一覧表)
    FAKE_PLAIN(Do印刷タイトル履歴)
    FAKE_PLAIN(Do図面)
    FAKE_PLAIN(Do評価)
    FAKE_PLAIN(Do評価点)
    FAKE_PLAIN(DoHP駅別)
    FAKE_PLAIN(DoHP詳細)
    FAKE_PLAIN(DoHPタグ)
    FAKE_PLAIN(Do雛型署名)
    FAKE_PLAIN(Do雛形説明)
    FAKE_PLAIN(Do重複項目)
    FAKE_PLAIN(Do緯度経度)
    FAKE_PLAIN(Doオプション機能)
    ProcedureResult Do郵便番号(const QString& table) override {
        return journal->call(QStringLiteral("Do郵便番号"), table);
    }
    FAKE_PLAIN(Do検索条件グループマスタ)
    FAKE_PLAIN(Do物件削除履歴)
    FAKE_PLAIN(DoCategory)
    FAKE_PLAIN(DoRecommend)
    FAKE_PLAIN(DoTrait)
    FAKE_PLAIN(DoSearchConditions)
    FAKE_PLAIN(DoSearchSet)
    FAKE_PLAIN(DoCategoryType)
    FAKE_PLAIN(DoKind)
    FAKE_PLAIN(Doステップ認証)
    FAKE_PLAIN(Doステップメール区分マスタ)
    FAKE_PLAIN(Doシナリオ)
    FAKE_PLAIN(Doステップ)
    FAKE_PLAIN(Doステップ原稿)
    FAKE_PLAIN(Do配信顧客)
    FAKE_PLAIN(Do配信予定)
    FAKE_PLAIN(Do配信履歴)
    FAKE_PLAIN(Doルールシナリオ)
    FAKE_PLAIN(Do管理者)
    FAKE_PLAIN(Do画像マスタ)
    FAKE_PLAIN(DoVPN共通定義)
    FAKE_PLAIN(DoVPN管理者)
    FAKE_PLAIN(DoVPNマスタ)
    FAKE_PLAIN(Do棟マスタ)
    FAKE_PLAIN(Do棟物件)
    FAKE_PLAIN(Do棟削除履歴)
    FAKE_PLAIN(Doお勧め一覧)
    FAKE_PLAIN(Doメールアカウント)
    FAKE_PLAIN(Doメールフォルダ)
    FAKE_PLAIN(DoメールID)
    FAKE_PLAIN(Do仕訳ルール)
    FAKE_PLAIN(Do迷惑メール)
    FAKE_PLAIN(DoDL禁止)

    void Change_緯度経度() override { journal->call(QStringLiteral("Change_緯度経度")); }
    // There is no result to return, so a script entry for this name has no effect; a test can only
    // step in through onCall.
    void Change_画像マスタ() override { journal->call(QStringLiteral("Change_画像マスタ")); }
    // Answers from photoCheckResult, false unless the test sets it, and drops what the script says
    // for this name.
    bool PhotoMastEggDataCheck() override {
        journal->call(QStringLiteral("PhotoMastEggDataCheck"));
        return journal->photoCheckResult;
    }
    void BukkenMastDataCheck(const QString& table) override {
        journal->call(QStringLiteral("BukkenMastDataCheck"), table);
    }

    std::shared_ptr<CoreJournal> journal;
};

// Spells the flag out, so a call with false is noted as "DoDraw(false)", the form that the
// procedure table for the folder keys uses.
#define FAKE_EXCLUDING(procedure)                                                       \
    ProcedureResult procedure(bool exclusion) override {                                \
        return journal->call(QStringLiteral(#procedure), exclusion ? "true" : "false"); \
    }

// Writes into the same journal as the database core, so a test can check the order of calls across
// both cores.
class FakeFileCore : public MissingFileCore {
public:
    explicit FakeFileCore(std::shared_ptr<CoreJournal> j) : journal(std::move(j)) {
        ++journal->fileCoresMade;
        ++journal->fileCoresAlive;
    }
    ~FakeFileCore() override { --journal->fileCoresAlive; }

    void setOldDatabase(jet::Database) override {}
    void setNewDatabase(jet::Database) override {}
    void setConvertDatabase(jet::Database) override {}
    void setProcessProgress(std::shared_ptr<cProcessProgress>) override {}
    void setOldApplicationFiles(cGroupItemsPtr) override {}
    void setProcessedSourceFiles(cGroupItemsPtr) override {}
    // The list stays reachable through the journal after the core itself is gone.
    void setProcessedTargetFiles(cGroupItemsPtr files) override {
        journal->fileCoreTargets = std::move(files);
    }
    void setSystemName(const QString& name) override { journal->lastSystemName = name; }
    void setOldApplicationPath(const QString&) override {}
    void setOldInstallation(const OldInstallation&) override {}
    // Kept in the core and not in the journal, because ConvertEdition has to give it back.
    void setConvertEdition(qint32 edition) override { edition_ = edition; }
    qint32 ConvertEdition() const override { return edition_; }
    void setForceOverride(bool force) override { journal->lastForceOverride = force; }
    void setVersionMark(const QString& mark) override { journal->lastVersionMark = mark; }
    void setAbort(bool abort) override {
        journal->calls.append(QStringLiteral("file.setAbort(%1)").arg(abort));
    }
    // Noted directly in the list, so onCall does not run and the script is not asked.
    void InitPropertySql() override { journal->calls.append(QStringLiteral("InitPropertySql")); }

    FAKE_PLAIN(DoSystem)
    FAKE_EXCLUDING(DoDraw)
    FAKE_EXCLUDING(DoHtml)
    FAKE_PLAIN(DoIcon)
    FAKE_PLAIN(DoLog)
    FAKE_PLAIN(DoMail)
    FAKE_PLAIN(DoPlan)
    FAKE_PLAIN(DoOutput)
    FAKE_PLAIN(DoReins)
    FAKE_PLAIN(DoAgent)
    FAKE_EXCLUDING(DoJpeg)
    FAKE_EXCLUDING(DoTemp)
    FAKE_PLAIN(DoPlacement)
    FAKE_PLAIN(DoAdv)
    FAKE_PLAIN(DoSns)
    FAKE_PLAIN(DoPlugin)
    FAKE_PLAIN(DoDb)
    FAKE_PLAIN(DoDyn)
    FAKE_PLAIN(DoInquiry)
    FAKE_PLAIN(DoFileManager)
    FAKE_PLAIN(DoCustFileManager)
    FAKE_PLAIN(DoZipup)

    std::shared_ptr<CoreJournal> journal;

private:
    qint32 edition_ = 0;
};

#undef FAKE_PLAIN
#undef FAKE_EXCLUDING

// A database set that opens nothing; it answers as scripted and notes what it was given.
class FakeDatabaseSet : public IDatabaseSet {
public:
    // Lives apart from the set so that a test can script it before the factory makes the set. The
    // results start as true, so a run succeeds unless the test says otherwise.
    struct State {
        QStringList calls;
        bool openResult = true;
        bool backupResult = true;
        bool closeResult = true;
        bool compactResult = true;
        QStringList backupFiles;       // answered after a successful Backup
        std::function<void()> settle;  // what Settle does (raise to fail it); nothing when empty
        int settles = 0;
        QString newDatabasePath;
        QString newDatabasePassword;
    };

    explicit FakeDatabaseSet(std::shared_ptr<State> s) : state(std::move(s)) {}

    // Only the fact of the call is noted. The value is dropped, since no getter here gives the old
    // password back, unlike the new one.
    void setOldDatabasePassword(const QString&) override { state->calls.append("setOldDatabasePassword"); }
    void setNewDatabasePassword(const QString& password) override {
        state->calls.append("setNewDatabasePassword");
        state->newDatabasePassword = password;
    }
    void setOldDatabasePath(const QString& path) override {
        state->calls.append("setOldDatabasePath " + path);
    }
    // Besides the note, the path is stored for NewDatabasePath.
    void setNewDatabasePath(const QString& path) override {
        state->calls.append("setNewDatabasePath " + path);
        state->newDatabasePath = path;
    }
    void setOldMailDatabasePath(const QString& path) override {
        state->calls.append("setOldMailDatabasePath " + path);
    }
    void setNewMailDatabasePath(const QString& path) override {
        state->calls.append("setNewMailDatabasePath " + path);
    }
    void setConvertDatabasePath(const QString& path) override {
        state->calls.append("setConvertDatabasePath " + path);
    }
    QString NewDatabasePath() const override { return state->newDatabasePath; }
    QString NewDatabasePassword() const override { return state->newDatabasePassword; }
    bool OpenDb() override {
        state->calls.append("OpenDb");
        return state->openResult;
    }
    // Counted in settles and not added to calls, so a test can compare the list of steps however
    // often this runs. The count goes up before the hook, so a Settle that raises is counted too.
    void Settle() override {
        ++state->settles;
        if (state->settle) state->settle();
    }
    bool CloseDb() override {
        state->calls.append("CloseDb");
        return state->closeResult;
    }
    // A failed Backup also resets backedUp, so BackupFiles is empty again even if an earlier one
    // had succeeded.
    bool Backup() override {
        state->calls.append("Backup");
        backedUp = state->backupResult;
        return state->backupResult;
    }
    QStringList BackupFiles() const override { return backedUp ? state->backupFiles : QStringList(); }
    bool Compact() override {
        state->calls.append("Compact");
        return state->compactResult;
    }
    // The handles are default-made and bound to no file. The fake cores need no more, as they ask
    // at most whether a handle is open.
    jet::Database OldDatabase() override { return {}; }
    jet::Database NewDatabase() override { return {}; }
    jet::Database OldMailDatabase() override { return {}; }
    jet::Database NewMailDatabase() override { return {}; }
    jet::Database ConvertDatabase() override { return {}; }

    std::shared_ptr<State> state;
    // Belongs to the set and not to State, so a newly made set starts without a backup even when
    // it shares the state of an earlier one.
    bool backedUp = false;
};
