/*
 * Turns a key into a call on a conversion core. Two constant tables pair the keys with small
 * functions that hide whether the core's method takes an argument. Each Run function indexes its
 * table on first use, looks the key up and returns the core's result unchanged. The indexes hold
 * pointers into the tables, which live as long as the program.
 */
#include "app/console/ConsoleProcedures.h"

#include <QHash>

namespace {

using TableRun = ProcedureResult (*)(IDbConvertCore& core, const QString& key);
using FolderRun = ProcedureResult (*)(IFileConvertCore& core);

// Every table function receives the key, even if it ignores it, so that one core method can serve
// several keys and still tell them apart.
struct TableProcedure {
    const char* key;
    TableRun run;
};

// No key is passed here, since each folder key has a core method of its own.
struct FolderProcedure {
    const char* key;
    FolderRun run;
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer
// TableRun.
#define PLAIN(procedure) [](IDbConvertCore& core, const QString&) { return core.procedure(); }
// For the methods listed under two keys: Do物件 runs for both "T_取扱物件" and "T_不要物件", and only the
// key it is given says which one is meant.
#define KEYED(procedure) [](IDbConvertCore& core, const QString& key) { return core.procedure(key); }

// The order of the rows does not matter to the lookup, but each key may stand here only once.
const TableProcedure kTableProcedures[] = {
    {"共通定義マスタ", PLAIN(Do共通定義)},
    {"種目マスタ", PLAIN(Do種目)},
    {"特選マスタ", PLAIN(Do特選)},
    {"特色マスタ", PLAIN(Do特色)},
    {"エリアマスタ", PLAIN(Doエリア)},
    {"沿線マスタ", PLAIN(Do沿線)},
    {"駅名マスタ", PLAIN(Do駅名)},
    {"エリア駅", PLAIN(Doエリア駅)},
    {"B_間取マスタ", PLAIN(Do間取)},
    {"検索条件マスタ", PLAIN(Do検索条件)},
    {"検索条件グループマスタ", PLAIN(Do検索条件グループマスタ)},
    {"固定キーマスタ", PLAIN(Do固定キー)},
    {"アクションマスタ", PLAIN(Doアクション)},
    {"ルールマスタ", PLAIN(Doルール)},
    {"ランクマスタ", PLAIN(Doランク)},
    {"T_取扱物件", KEYED(Do物件)},
    {"T_不要物件", KEYED(Do物件)},
    {"諸費用マスタ", PLAIN(Do諸費用)},
    {"価格履歴マスタ", PLAIN(Do価格履歴)},
    {"物件分類変更履歴", PLAIN(Do物件分類履歴)},
    {"物件削除履歴", PLAIN(Do物件削除履歴)},
    {"Category", PLAIN(DoCategory)},
    {"Recommend", PLAIN(DoRecommend)},
    {"Trait", PLAIN(DoTrait)},
    {"SearchConditions", PLAIN(DoSearchConditions)},
    {"SearchSet", PLAIN(DoSearchSet)},
    {"CategoryType", PLAIN(DoCategoryType)},
    {"Kind", PLAIN(DoKind)},
    {"顧客マスタ", PLAIN(Do顧客)},
    {"顧客希望管理", PLAIN(Do顧客希望)},
    {"送信済みリスト", PLAIN(Do送信済み)},
    {"スケジュールマスタ", PLAIN(Doスケジュール)},
    {"スケジュール管理", PLAIN(Doスケジュール管理)},
    {"シナリオマスタ", PLAIN(Doシナリオ)},
    {"ルールシナリオ", PLAIN(Doルールシナリオ)},
    {"ステップメール区分マスタ", PLAIN(Doステップメール区分マスタ)},
    {"ステップ認証マスタ", PLAIN(Doステップ認証)},
    {"ステップマスタ", PLAIN(Doステップ)},
    {"ステップ原稿マスタ", PLAIN(Doステップ原稿)},
    {"配信顧客リスト", PLAIN(Do配信顧客)},
    {"配信予定リスト", PLAIN(Do配信予定)},
    {"配信履歴リスト", PLAIN(Do配信履歴)},
    {"接客状況マスタ", PLAIN(Do接客状況)},
    {"帯送信用雛型説明マスタ", PLAIN(Do帯送信用雛型説明)},
    {"業者マスタ", PLAIN(Do業者)},
    {"口座番号マスタ", PLAIN(Do口座番号)},
    {"データパスマスタ", PLAIN(Doデータパスマスタ)},
    {"客付ダウンロードマスタ", PLAIN(Do客付ダウンロードマスタ)},
    {"業者FAXリスト", PLAIN(Do業者FAX)},
    {"一覧表マスタ", PLAIN(Do一覧表)},
    {"履歴マスタ", PLAIN(Do印刷タイトル履歴)},
    {"図面マスタ", PLAIN(Do図面)},
    {"評価条件マスタ", PLAIN(Do評価)},
    {"評価点マスタ", PLAIN(Do評価点)},
    {"駅別一覧表示マスタ", PLAIN(DoHP駅別)},
    {"詳細画面表示マスタ", PLAIN(DoHP詳細)},
    {"HP追加タグマスタ", PLAIN(DoHPタグ)},
    {"雛形署名マスタ", PLAIN(Do雛型署名)},
    {"雛形説明マスタ", PLAIN(Do雛形説明)},
    {"重複処理マスタ", PLAIN(Do重複項目)},
    {"緯度経度マスタ", PLAIN(Do緯度経度)},
    {"オプション機能マスタ", PLAIN(Doオプション機能)},
    {"郵便番号", KEYED(Do郵便番号)},
    {"郵便番号_顧客", KEYED(Do郵便番号)},
    {"管理者マスタ", PLAIN(Do管理者)},
    {"画像マスタ", PLAIN(Do画像マスタ)},
    {"棟マスタ", PLAIN(Do棟マスタ)},
    {"棟物件", PLAIN(Do棟物件)},
    // The driver runs it too; a developer should be able to run every key of the list.
    {"棟削除履歴", PLAIN(Do棟削除履歴)},
    {"お勧め一覧", PLAIN(Doお勧め一覧)},
    {"VPN共通定義マスタ", PLAIN(DoVPN共通定義)},
    {"VPN管理者マスタ", PLAIN(DoVPN管理者)},
    {"VPNマスタ", PLAIN(DoVPNマスタ)},
    {"メールアカウントマスタ", PLAIN(Doメールアカウント)},
    {"メールフォルダ", PLAIN(Doメールフォルダ)},
    {"メッセージIDマスタ", PLAIN(DoメールID)},
    {"仕訳マスタ", PLAIN(Do仕訳ルール)},
    {"迷惑メールマスタ", PLAIN(Do迷惑メール)},
    {"DL禁止マスタ", PLAIN(DoDL禁止)},
};

#undef PLAIN
#undef KEYED

// The same name as above for the other core type, which is why the first definition has to be
// undefined before this one.
#define PLAIN(procedure) [](IFileConvertCore& core) { return core.procedure(); }
// For the methods that take an argument for the folder exclusions; false keeps the exclusions out.
#define UNEXCLUDED(procedure) [](IFileConvertCore& core) { return core.procedure(false); }

const FolderProcedure kFolderProcedures[] = {
    {"agent", PLAIN(DoAgent)},
    {"draw", UNEXCLUDED(DoDraw)},
    {"html", UNEXCLUDED(DoHtml)},
    {"icon", PLAIN(DoIcon)},
    {"jpeg", UNEXCLUDED(DoJpeg)},
    {"log", PLAIN(DoLog)},
    {"mail", PLAIN(DoMail)},
    {"output", PLAIN(DoOutput)},
    {"plan", PLAIN(DoPlan)},
    {"reins", PLAIN(DoReins)},
    {"system", PLAIN(DoSystem)},
    {"temp", UNEXCLUDED(DoTemp)},
    {"placement", PLAIN(DoPlacement)},
    {"db", PLAIN(DoDb)},
    {"sns", PLAIN(DoSns)},
    {"plugin", PLAIN(DoPlugin)},
    {"adv", PLAIN(DoAdv)},
    {"dyn", PLAIN(DoDyn)},
    {"inquiry", PLAIN(DoInquiry)},
    {"filemanager", PLAIN(DoFileManager)},
    // The driver runs these two as well; so does the console.
    {"custfilemanager", PLAIN(DoCustFileManager)},
    {"zipup", PLAIN(DoZipup)},
};

#undef PLAIN
#undef UNEXCLUDED

// Serves both tables, as all it needs of a row is its key. The array is taken by reference so that
// N follows the number of rows; the result points into it, so the table must outlive the hash.
template <class Procedure, std::size_t N>
QHash<QString, const Procedure*> indexed(const Procedure (&table)[N]) {
    QHash<QString, const Procedure*> byKey;
    // The keys are read as UTF-8, matching the Japanese literals. Inserting a key again replaces
    // the earlier row, so a duplicate would silently take the first one out of use.
    for (const Procedure& procedure : table) byKey.insert(QString::fromUtf8(procedure.key), &procedure);
    return byKey;
}

}  // namespace

namespace ConsoleProcedures {

ProcedureResult RunTableKey(IDbConvertCore& core, const QString& key) {
    // A function-local static: the hash is built by the first call and reused by later ones.
    static const QHash<QString, const TableProcedure*> byKey = indexed(kTableProcedures);
    // An unknown key yields a null pointer here and adds nothing to the hash.
    const TableProcedure* procedure = byKey.value(key);
    // "郵便番号_顧客" calls Do郵便番号 with that same key, while a key not in the table answers Missing
    // without touching the core.
    return procedure ? procedure->run(core, key) : ProcedureResult::Missing;
}

ProcedureResult RunFolderKey(IFileConvertCore& core, const QString& key) {
    static const QHash<QString, const FolderProcedure*> byKey = indexed(kFolderProcedures);
    const FolderProcedure* procedure = byKey.value(key);
    // "draw" ends in core.DoDraw(false), "agent" in core.DoAgent().
    return procedure ? procedure->run(core) : ProcedureResult::Missing;
}

}  // namespace ConsoleProcedures
