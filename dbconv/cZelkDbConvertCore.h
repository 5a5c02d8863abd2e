#pragma once

#include "convert/IDbConvertCore.h"

#include "platform/jet/Database.h"
#include "services/cGroupItems.h"

#include <QString>
#include <functional>
#include <memory>

class cDbUtilities;
class cProcessProgress;
class cZelkConvertCommon;

// The database conversion core: one procedure per table key, each converting one table (or its
// per-branch copies) from the old databases into the new ones. It opens and closes no database: the
// driver lends them, with the progress reporter, before each stage.
class cZelkDbConvertCore : public IDbConvertCore {
public:
    cZelkDbConvertCore();
    ~cZelkDbConvertCore() override;
    cZelkDbConvertCore(const cZelkDbConvertCore&) = delete;
    cZelkDbConvertCore& operator=(const cZelkDbConvertCore&) = delete;

    void setOldDatabase(jet::Database database) override { oldDb_ = std::move(database); }
    void setNewDatabase(jet::Database database) override { newDb_ = std::move(database); }
    void setOldMailDatabase(jet::Database database) override { oldMailDb_ = std::move(database); }
    void setNewMailDatabase(jet::Database database) override { newMailDb_ = std::move(database); }
    void setConvertDatabase(jet::Database database) override { convertDb_ = std::move(database); }
    void setProcessProgress(std::shared_ptr<cProcessProgress> progress) override;
    void setOldApplicationFiles(cGroupItemsPtr files) override { oldApplicationFiles_ = std::move(files); }
    void setProcessedSourceFiles(cGroupItemsPtr files) override { processedSourceFiles_ = std::move(files); }
    void setProcessedTargetFiles(cGroupItemsPtr files) override { processedTargetFiles_ = std::move(files); }
    void setOldApplicationPath(const QString& path) override { oldApplicationPath_ = path; }
    void setConvertEdition(qint32 edition) override;
    void setAbort(bool abort) override { abort_ = abort; }
    qint32 ConvertEdition() const;
    bool Abort() const { return abort_; }
    const QString& OldApplicationPath() const { return oldApplicationPath_; }

    // Master-stage preamble: empties the work tables, creates the per-branch tables the old
    // installation needs and carries the numbering over.
    ProcedureResult Do共通定義() override;

    // Tables moved unchanged, ids kept.
    ProcedureResult Do種目() override;
    ProcedureResult Do特選() override;
    ProcedureResult Do特色() override;
    ProcedureResult Doエリア() override;
    ProcedureResult Do駅名() override;
    ProcedureResult Doエリア駅() override;
    ProcedureResult Do間取() override;
    ProcedureResult Do検索条件グループマスタ() override;
    ProcedureResult Do画像マスタ() override;
    ProcedureResult Do棟削除履歴() override;
    ProcedureResult Doお勧め一覧() override;
    ProcedureResult Do価格履歴() override;
    ProcedureResult Do物件分類履歴() override;
    ProcedureResult Do物件削除履歴() override;
    ProcedureResult DoCategory() override;
    ProcedureResult DoRecommend() override;
    ProcedureResult DoTrait() override;
    ProcedureResult DoSearchConditions() override;
    ProcedureResult DoSearchSet() override;
    ProcedureResult DoCategoryType() override;
    ProcedureResult DoKind() override;
    // No key reaches these.
    ProcedureResult Doレインズ上書き();
    ProcedureResult DoPrevWork_棟マスタ();
    ProcedureResult PrevWork_棟物件();
    ProcedureResult PrevWork_物件();

    // The line master, then each line's station counter raised above its stations' numbers.
    ProcedureResult Do沿線() override;

    // ---- properties, value rules, build years, image codes ----


    // ---- publication flags, buildings, costs, saved search SQL, conditions, actions, rules, ranks ----


    // ---- step mail ----


    // ---- customers, wishes, sent lists, schedules ----
    // Per-branch tables converted column by column.
    ProcedureResult Do顧客() override;
    ProcedureResult Do顧客希望() override;
    ProcedureResult Do送信済み() override;
    // Per-branch schedules and five single tables copied unchanged, ids kept.
    ProcedureResult Doスケジュール() override;
    ProcedureResult Doスケジュール管理() override;
    ProcedureResult Do接客状況() override;
    ProcedureResult Do帯送信用雛型説明() override;
    ProcedureResult Doデータパスマスタ() override;
    ProcedureResult Do客付ダウンロードマスタ() override;
    // The condition met by a wish that holds no criterion at all, or whose kind is -1.
    static QString MakeEmptyKiboCondition();


    // ---- agents, layouts, drawings, templates, options, postal codes, mail database, branch network ----


    // "[total 件中 done 件まで処理完了]", the detail text of the row loops.
    static QString ProgressCountText(qint32 total, qint32 done);

private:
    // The work of a procedure; it sets the result when it gets that far.
    using Work = std::function<void(bool& result)>;

    static QString label(const QString& procedure);
    static QString tableCaption(const QString& word);
    void checkEdition() const;
    // The common shape: edition check, entry record, caption, the work under an error trap, the
    // error's result-text entry and warning record, the secondary bar ended.
    ProcedureResult runTable(const QString& procedure, const QString& caption, const Work& work,
                             ProcedureResult failure = ProcedureResult::False);
    ProcedureResult copyPlain(const QString& procedure);
    ProcedureResult runStub(const QString& procedure);

    bool DoClear();
    bool Doステップ分割();
    void clearWorkTables();
    void createBranchTables();
    void copyNumbering(bool& result);
    void repairLineCounters();
    void repairLineCounter(qint32 line, qint32 oldCounter);

    // ---- properties, value rules, build years, image codes (helpers) ----


    // ---- publication flags, buildings, costs, saved search SQL, conditions, actions, rules, ranks (helpers) ----


    // ---- step mail (helpers) ----


    // ---- customers, wishes, sent lists, schedules (helpers) ----
    // Writes the converted columns of one row; the target row is pending (added, not yet saved).
    using RowWriter = std::function<void(const jet::Recordset& source, jet::Recordset& target)>;
    struct BranchWalk {
        QString plainName;
        QString sourceTail;  // WHERE and ORDER BY of the source statement
        RowWriter writeRow;
        bool countRecord;  // " - count:" after each table, or "RecordCount:" before it
    };
    void walkBranchTables(const BranchWalk& walk);
    QStringList oldBranchTables(const QString& plainName);
    void ensureNewBranchTable(const QString& plainName, const QString& table);
    void convertBranchTable(const QString& table, const BranchWalk& walk);
    void reportRow(qint32 total, qint32 done);
    void SetKinmu(jet::Recordset& target);
    void copyScheduleTables(bool& result);
    ProcedureResult copyCustomerSideTable(const QString& procedure);


    // ---- agents, layouts, drawings, templates, options, postal codes, mail database, branch network (helpers) ----


    void beginSecondary(const QString& caption);
    void updateSecondary(qint16 percent);
    void endSecondary();

    jet::Database oldDb_;
    jet::Database newDb_;
    jet::Database oldMailDb_;
    jet::Database newMailDb_;
    jet::Database convertDb_;
    std::shared_ptr<cProcessProgress> progress_;
    cGroupItemsPtr oldApplicationFiles_;
    cGroupItemsPtr processedSourceFiles_;
    cGroupItemsPtr processedTargetFiles_;
    QString oldApplicationPath_;
    bool abort_ = false;
    // Declared in this order so that the toolkit goes first when the core ends.
    std::unique_ptr<cZelkConvertCommon> common_;
    std::unique_ptr<cDbUtilities> utilities_;
};
