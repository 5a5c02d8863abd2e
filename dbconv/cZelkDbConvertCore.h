#pragma once

#include "convert/IDbConvertCore.h"

#include "dbconv/PictureRows.h"
#include "platform/jet/Database.h"
#include "services/cGroupItems.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KeyedRows;
class cDbUtilities;
class cProcessProgress;
class cZelkConvertCommon;

// One statement of a flag pass, for the properties of one table holding one option, and the SELECT
// of the numbers of the properties whose rows it changes (empty when the pass need not know). Both
// name the properties by "%1", a list of their numbers.
struct FlagStatement {
    QString table;
    qint32 option = 0;
    QString update;
    QString changedProperties;
};

// The numbers of a property table's properties by option, 2 and 3 only, in order.
using FlagHolders = QHash<qint32, std::vector<qint64>>;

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
    void endOfStage() override;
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
    // One property table ("T_取扱物件" or "T_不要物件") column by column, with the picture summary of
    // each row computed from the old picture table.
    ProcedureResult Do物件(const QString& table) override;
    // Deletes the movie rows whose movie is in none of the new installation's movie folders.
    bool PhotoMastEggDataCheck() override;
    // Recomputes the picture summary of every row of a property table of the new database.
    void BukkenMastDataCheck(const QString& table) override;
    // The Western "yyyy/mm" of an era or date text; an unset month "00" stays "00".
    static QString FormatYearMonth(const QString& text);

    // ---- publication flags, buildings, costs, saved search SQL, conditions, actions, rules, ranks ----
    // Closing passes: the map and picture publication flags follow the owning property's option.
    void Change_緯度経度() override;
    void Change_画像マスタ() override;
    // How many of the properties whose pictures it changed one query finds again.
    static constexpr std::size_t kSummaryKeysPerQuery = 500;
    // Buildings, converted column by column, and their property links without deleted buildings.
    ProcedureResult Do棟マスタ() override;
    ProcedureResult Do棟物件() override;
    // The one old cost table split into the cost tables of the two property tables.
    ProcedureResult Do諸費用() override;
    // Saved searches and fixed keys, their statements rewritten for the new search builder.
    ProcedureResult Do検索条件() override;
    ProcedureResult Do固定キー() override;
    // Per-branch actions, rules and ranks; the ranks also get the renewal fees of the old properties.
    ProcedureResult Doアクション() override;
    ProcedureResult Doルール() override;
    ProcedureResult Doランク() override;
    // One saved property search of the old schema as a statement of the new search builder; the old
    // statement unchanged when it cannot be rewritten.
    QString ConvertBukkenSearchSql(const QString& sql) const;
    // Customer searches widened to the second and third mobile address; no stage calls it.
    QString ConvertMobileEmailSql(const QString& sql) const;

    // ---- step mail ----
    // Step-mail tables and delivery lists, each replaced by the old installation's rows, ids kept.
    ProcedureResult Doステップ認証() override;
    ProcedureResult Doステップメール区分マスタ() override;
    ProcedureResult Doシナリオ() override;
    ProcedureResult Doステップ() override;
    ProcedureResult Doステップ原稿() override;
    ProcedureResult Do配信顧客() override;
    ProcedureResult Do配信予定() override;
    ProcedureResult Do配信履歴() override;
    ProcedureResult Doルールシナリオ() override;
    // Adds the support database's built-in step-mail series to every branch. No key reaches it.
    bool Doステップメールコンバート();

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
    // Partner agents: the agent table column by column, its fax list and the accounts copied.
    ProcedureResult Do業者() override;
    ProcedureResult Do業者FAX() override;
    ProcedureResult Do口座番号() override;
    // List layouts with their four parallel lists rebuilt; the print-title history copied.
    ProcedureResult Do一覧表() override;
    ProcedureResult Do印刷タイトル履歴() override;
    ProcedureResult Do図面() override;
    // Evaluation and web-page settings, copied unchanged.
    ProcedureResult Do評価() override;
    ProcedureResult Do評価点() override;
    ProcedureResult DoHP駅別() override;
    ProcedureResult DoHP詳細() override;
    ProcedureResult DoHPタグ() override;
    // Per-branch mail templates and their descriptions.
    ProcedureResult Do雛型署名() override;
    ProcedureResult Do雛形説明() override;
    ProcedureResult Do重複項目() override;
    ProcedureResult Do緯度経度() override;
    ProcedureResult Doオプション機能() override;
    // Given "郵便番号" or "郵便番号_顧客"; any other name is refused.
    ProcedureResult Do郵便番号(const QString& table) override;
    ProcedureResult Do管理者() override;
    // Mail database: three single tables and three per-branch families.
    ProcedureResult Doメールアカウント() override;
    ProcedureResult Doメールフォルダ() override;
    ProcedureResult DoメールID() override;
    ProcedureResult Do仕訳ルール() override;
    ProcedureResult Do迷惑メール() override;
    ProcedureResult DoDL禁止() override;
    // Branch network of the multi-branch edition.
    ProcedureResult DoVPN共通定義() override;
    ProcedureResult DoVPN管理者() override;
    ProcedureResult DoVPNマスタ() override;

    // "[total 件中 done 件まで処理完了]", the detail text of the row loops.
    static QString ProgressCountText(qint32 total, qint32 done);

private:
    // The work of a procedure; it sets the result when it gets that far.
    using Work = std::function<void(bool& result)>;

    static QString label(const QString& procedure);
    static QString tableCaption(const QString& word);
    void checkEdition() const;
    // When the frame ends the secondary bar.
    enum class BarEnd {
        Always,
        WhenShown,        // only once the work showed its caption
        UnlessLeftEarly,  // not when the work answered True before it showed its caption
    };
    // What a procedure's frame shows and records. Most use the procedure's name for every record and
    // show their caption first; where a procedure's records or bar differ, it says why.
    struct Frame {
        QString procedure = {};  // the entry record's label, and the others' unless given
        QString caption = {};    // shown before the work; empty: the bar keeps the caption before
        QString errorLabel = {};
        QString abortLabel = {};
        bool entryRecord = true;
        bool checksEdition = true;
        BarEnd barEnd = BarEnd::Always;
    };
    // The common shape: edition check, entry record, caption, the work under an error trap, the
    // error's result-text entry and warning record, the secondary bar ended.
    ProcedureResult runTable(const Frame& frame, const Work& work,
                             ProcedureResult failure = ProcedureResult::False);
    ProcedureResult runTable(const QString& procedure, const QString& caption, const Work& work,
                             ProcedureResult failure = ProcedureResult::False);
    bool endsBar(BarEnd end, bool result) const;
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
    void convertProperties(const QString& table);
    // Writes 画像有無コード and 画像公開方式 of the row being added or edited; records its own failure.
    void PhotoCodeMake(const QString& number, jet::Recordset& target, PictureRows& pictures);
    bool movieExists(qint32 number) const;
    // Computes the picture summaries of the table's rows again from the new pictures: of every row, or
    // of the properties given; a row is written only where a value changes. afterRow follows each row
    // walked: every row, or each row of the properties given.
    void writePictureSummaries(const QString& table, const QSet<qint64>* properties,
                               const std::function<void()>& afterRow);
    void writePictureSummariesOf(const QString& sql, const std::function<void()>& afterRow);
    static void reportDeletedMovies(qint32 deleted);
    // The image rules of the last image check (shared_ptr: the class is only declared here).
    std::shared_ptr<class cImageObject> movieImages_;

    // ---- publication flags, buildings, costs, saved search SQL, conditions, actions, rules, ranks (helpers)
    // ----
    // Runs the statements of a flag pass; returns the properties whose rows they changed, where a
    // statement says which.
    QSet<qint64> runFlagPass(const QString& procedure, const QString& word,
                             const QList<FlagStatement>& statements);
    std::vector<qint64> propertiesOf(const QString& sql);
    // The holders the last flag pass read, while the new database has had no row written since it
    // ended: its own statements change no property row, so the next pass need not read them again.
    QHash<QString, FlagHolders> keptHolders() const;
    void keepHolders(QHash<QString, FlagHolders> holders);
    void runFlagStatement(const FlagStatement& statement, const std::vector<qint64>& holders,
                          QSet<qint64>& changed);
    void convertBuildings();
    void assignBuilding(const jet::Recordset& source, jet::Recordset& target);
    void convertBuildingLinks();
    void convertCosts();
    void convertCostsOf(const QString& target, const QString& properties, KeyedRows& costs, qint32 total,
                        qint32& done);
    void convertSearchTable(const QString& table);
    void convertFixedKeys();
    QString rewriteSavedSearch(const QString& sql, const QString& table, const QString& key, qint32& kept);
    static void reportKeptSearches(const QString& table, qint32 kept);
    qint32 copyBranchTables(const QString& plain, const QString& orderBy, bool seedWithRows);
    void convertRankTable(const QString& table);
    void removeEarlierRankCopies(const QString& table);
    void RenewalFeeListMake();
    static QString MonthUnitNormalize(const QString& text);

    QStringList renewalFees_;

    // ---- step mail (helpers) ----
    ProcedureResult copyStepMailTable(const QString& procedure);
    ProcedureResult copyStepMailFields(const QString& procedure);
    // Gives every further branch a copy of branch 0's step-mail definitions, ids re-linked.
    bool StepMailDuplicateBranches();
    void mergeStepMailSeries();

    // ---- customers, wishes, sent lists, schedules (helpers) ----
    // Writes the converted columns of one row; the target row is pending (added, not yet saved).
    using RowWriter = std::function<void(const jet::Recordset& source, jet::Recordset& target)>;
    struct BranchWalk {
        QString plainName;
        QString sourceTail;  // WHERE and ORDER BY of the source statement
        RowWriter writeRow;
        bool countRecord;  // " - count:" after each table, or "RecordCount:" before it
        std::function<void(const QString& table)> beginTable = {};
        std::function<void(const QString& table, qint32 total, qint32 done)> endTable = {};
    };
    void walkBranchTables(const BranchWalk& walk);
    QStringList oldBranchTables(const QString& plainName);
    // The per-branch tables of the plain name; a database without any fails with error 3078.
    QStringList branchTables(jet::Database& db, const QString& plainName);
    // The table every branch has one of: its tables tell the branches (送信済みリスト, 送信済みリスト1, ...).
    static const QString kBranchCountTable;
    // A branch of the sent lists whose table of the plain name the old database lacks is work the run
    // cannot do: each such table is logged and made a shortfall of the run, once.
    void reportMissingBranches(jet::Database& db, const QString& plainName, const QStringList& found);
    void ensureNewBranchTable(const QString& plainName, const QString& table);
    // Makes each listed table that the database lacks from the plain one, all in one commit.
    void createMissingTables(jet::Database& db, const QString& plain, const QStringList& tables,
                             bool copyRows);
    void convertBranchTable(const QString& table, const BranchWalk& walk);
    QString branchCustomerTable(const QString& plain, const QString& table);
    // The company and department of the branch's customers, by customer number.
    KeyedRows workplaceRows(const QString& customers);
    // customers is null when the branch has no customer table.
    void SetKinmu(jet::Recordset& target, KeyedRows* customers);
    void reportDroppedWishes(const QString& table, qint32 dropped);
    void copyScheduleTables(bool& result);
    ProcedureResult copyCustomerSideTable(const QString& procedure);

    // ---- agents, layouts, drawings, templates, options, postal codes, mail database, branch network
    // (helpers) ---- Fills one new row from one old row.
    using RowFiller = std::function<void(const jet::Recordset& from, jet::Recordset& to)>;
    // Counts and empties the table, then adds one new row per old row of the source SQL, reporting
    // each row, and logs the count.
    void convertRowsByRule(jet::Database& source, const QString& sourceSql, jet::Database& target,
                           const QString& table, const RowFiller& fill);
    // A copy of the family's table of unchanged tables, by procedure name.
    ProcedureResult copyListedTable(const QString& procedure);
    // Copies every per-branch table of the base name, creating the ones the target lacks; no names
    // at all is a failure.
    void copyBranchTables(jet::Database& source, jet::Database& target, const QString& baseName,
                          const QString& autoField = QString());
    // The copy of a table that the old database may lack: True without a caption when it does.
    ProcedureResult copyOptionalTable(const QString& procedure, const QString& word, const QString& table,
                                      const QString& autoField, const std::function<void()>& prepare);
    void NormalizeListItems(qint32 kind, QString& columns, QString& widths, QString& names,
                            QString& alignments) const;
    bool TableHasField(jet::Database& db, const QString& table, const QString& column) const;
    void ReadSysCfgArea();
    QString rewriteAreaItems(const QString& items) const;
    // The old installation's area settings of the current duplicate-check conversion; empty when the
    // settings file does not hold the key.
    std::optional<qint32> reinsArea_;
    std::optional<QString> trainName_;
    std::optional<QString> stationName_;

    void beginSecondary(const QString& caption);
    void updateSecondary(qint16 percent);
    // How a row loop's bar reads a count it never had (no total) or outgrew (more rows than counted).
    enum class RowBar {
        FullCapped,     // no total: full; never past full
        FullUncapped,   // no total: full; past full when the rows outgrow the count
        EmptyCapped,    // no total: empty; never past full
        EmptyUncapped,  // no total: empty; past full when the rows outgrow the count
    };
    // The secondary bar and its "[total 件中 done 件まで処理完了]" detail after a row; then, when the
    // run was aborted, the row loop stops there (RowsAborted).
    void reportRowProgress(qint32 total, qint32 done, RowBar bar);
    // The same display without the abort check, for passes that run after an abort too.
    void showRowProgress(qint32 total, qint32 done, RowBar bar);
    // Thrown out of a row loop when the run was aborted: not a VbError, so that no per-row trap
    // takes it for a failure. The procedure ends with False and records no error.
    struct RowsAborted {};
    void stopIfAborted() const;
    static void noteAborted(const QString& procedure);
    void endSecondary();

    jet::Database oldDb_;
    jet::Database newDb_;
    // The pictures of each, kept between the loops that read them.
    PictureRows oldPictures_;
    PictureRows newPictures_;
    jet::Database oldMailDb_;
    jet::Database newMailDb_;
    jet::Database convertDb_;
    std::shared_ptr<cProcessProgress> progress_;
    cGroupItemsPtr oldApplicationFiles_;
    cGroupItemsPtr processedSourceFiles_;
    cGroupItemsPtr processedTargetFiles_;
    QString oldApplicationPath_;
    bool abort_ = false;
    struct KeptHolders {
        jet::ChangeStamp at;
        QHash<QString, FlagHolders> tables;
    };
    std::optional<KeptHolders> keptHolders_;
    // Whether the frame's work has shown a caption.
    bool secondaryShown_ = false;
    // Declared in this order so that the toolkit goes first when the core ends.
    std::unique_ptr<cZelkConvertCommon> common_;
    std::unique_ptr<cDbUtilities> utilities_;
};
