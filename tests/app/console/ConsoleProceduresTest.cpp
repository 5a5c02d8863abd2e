/*
 * Checks that a key string handed to ConsoleProcedures ends in the one core procedure meant for
 * it, using fake cores that write their calls into a shared CoreJournal. The two calledFor
 * overloads clear the journal, run one key and return what was recorded, so each comparison sees
 * that key's calls alone. The expected pairs are then held against the lists cC7VmrConverterEx
 * returns, so a key added to a list without a pair fails here. The last two tests cover keys that
 * reach nothing and a core that itself answers Missing.
 */
#include "app/console/ConsoleProcedures.h"
#include "convert/cC7VmrConverterEx.h"
#include "tests/convert/FakeConvertCores.h"
#include "tests/convert/FolderKeyProcedures.h"

#include <gtest/gtest.h>

namespace {

// The journal must be the one the core was built with, since the core writes to it and the answer
// is read from it. Joining the calls with commas means that a key reaching two procedures, or
// none, cannot equal the single expected name.
QString calledFor(IDbConvertCore& core, CoreJournal& journal, const QString& key) {
    journal.calls.clear();
    ConsoleProcedures::RunTableKey(core, key);
    return journal.calls.join(",");
}

// The core's interface picks the overload, so a file core goes through RunFolderKey and a database
// core through RunTableKey.
QString calledFor(IFileConvertCore& core, CoreJournal& journal, const QString& key) {
    journal.calls.clear();
    ConsoleProcedures::RunFolderKey(core, key);
    return journal.calls.join(",");
}

// Every table key of the live profile's list and the procedure it reaches.
TEST(ConsoleProcedures, EveryTableKeyReachesItsProcedure) {
    // A procedure name cannot be derived from its key: 履歴マスタ reaches Do印刷タイトル履歴. Some keys share a
    // procedure and differ in the argument recorded in brackets, as T_取扱物件 and T_不要物件 do with
    // Do物件.
    const char* const table[][2] = {
        {"共通定義マスタ", "Do共通定義"},
        {"種目マスタ", "Do種目"},
        {"特選マスタ", "Do特選"},
        {"特色マスタ", "Do特色"},
        {"エリアマスタ", "Doエリア"},
        {"沿線マスタ", "Do沿線"},
        {"駅名マスタ", "Do駅名"},
        {"エリア駅", "Doエリア駅"},
        {"B_間取マスタ", "Do間取"},
        {"検索条件マスタ", "Do検索条件"},
        {"検索条件グループマスタ", "Do検索条件グループマスタ"},
        {"固定キーマスタ", "Do固定キー"},
        {"アクションマスタ", "Doアクション"},
        {"ルールマスタ", "Doルール"},
        {"ランクマスタ", "Doランク"},
        {"T_取扱物件", "Do物件(T_取扱物件)"},
        {"T_不要物件", "Do物件(T_不要物件)"},
        {"諸費用マスタ", "Do諸費用"},
        {"価格履歴マスタ", "Do価格履歴"},
        {"物件分類変更履歴", "Do物件分類履歴"},
        {"物件削除履歴", "Do物件削除履歴"},
        {"Category", "DoCategory"},
        {"Recommend", "DoRecommend"},
        {"Trait", "DoTrait"},
        {"SearchConditions", "DoSearchConditions"},
        {"SearchSet", "DoSearchSet"},
        {"CategoryType", "DoCategoryType"},
        {"Kind", "DoKind"},
        {"顧客マスタ", "Do顧客"},
        {"顧客希望管理", "Do顧客希望"},
        {"送信済みリスト", "Do送信済み"},
        {"スケジュールマスタ", "Doスケジュール"},
        {"スケジュール管理", "Doスケジュール管理"},
        {"シナリオマスタ", "Doシナリオ"},
        {"ルールシナリオ", "Doルールシナリオ"},
        {"ステップメール区分マスタ", "Doステップメール区分マスタ"},
        {"ステップ認証マスタ", "Doステップ認証"},
        {"ステップマスタ", "Doステップ"},
        {"ステップ原稿マスタ", "Doステップ原稿"},
        {"配信顧客リスト", "Do配信顧客"},
        {"配信予定リスト", "Do配信予定"},
        {"配信履歴リスト", "Do配信履歴"},
        {"接客状況マスタ", "Do接客状況"},
        {"帯送信用雛型説明マスタ", "Do帯送信用雛型説明"},
        {"業者マスタ", "Do業者"},
        {"口座番号マスタ", "Do口座番号"},
        {"データパスマスタ", "Doデータパスマスタ"},
        {"客付ダウンロードマスタ", "Do客付ダウンロードマスタ"},
        {"業者FAXリスト", "Do業者FAX"},
        {"一覧表マスタ", "Do一覧表"},
        {"履歴マスタ", "Do印刷タイトル履歴"},
        {"図面マスタ", "Do図面"},
        {"評価条件マスタ", "Do評価"},
        {"評価点マスタ", "Do評価点"},
        {"駅別一覧表示マスタ", "DoHP駅別"},
        {"詳細画面表示マスタ", "DoHP詳細"},
        {"HP追加タグマスタ", "DoHPタグ"},
        {"雛形署名マスタ", "Do雛型署名"},
        {"雛形説明マスタ", "Do雛形説明"},
        {"重複処理マスタ", "Do重複項目"},
        {"緯度経度マスタ", "Do緯度経度"},
        {"オプション機能マスタ", "Doオプション機能"},
        {"郵便番号", "Do郵便番号(郵便番号)"},
        {"郵便番号_顧客", "Do郵便番号(郵便番号_顧客)"},
        {"管理者マスタ", "Do管理者"},
        {"画像マスタ", "Do画像マスタ"},
        {"棟マスタ", "Do棟マスタ"},
        {"棟物件", "Do棟物件"},
        {"棟削除履歴", "Do棟削除履歴"},
        {"お勧め一覧", "Doお勧め一覧"},
        {"VPN共通定義マスタ", "DoVPN共通定義"},
        {"VPN管理者マスタ", "DoVPN管理者"},
        {"VPNマスタ", "DoVPNマスタ"},
        {"メールアカウントマスタ", "Doメールアカウント"},
        {"メールフォルダ", "Doメールフォルダ"},
        {"メッセージIDマスタ", "DoメールID"},
        {"仕訳マスタ", "Do仕訳ルール"},
        {"迷惑メールマスタ", "Do迷惑メール"},
        {"DL禁止マスタ", "DoDL禁止"},
    };
    auto journal = std::make_shared<CoreJournal>();
    FakeDbCore core(journal);
    QStringList covered;
    for (const auto& row : table) {
        EXPECT_EQ(calledFor(core, *journal, QString::fromUtf8(row[0])), QString::fromUtf8(row[1])) << row[0];
        covered << QString::fromUtf8(row[0]);
    }
    // The live profile's list holds no key the table leaves out.
    for (const QString& key : cC7VmrConverterEx().DatabaseList().split(','))
        EXPECT_TRUE(covered.contains(key.trimmed())) << key.toStdString();
    // The loop above proves that each listed key has a row; this count notices a row added or
    // removed, so a new key needs both its row and a new number here.
    EXPECT_EQ(covered.size(), 79);
}

// The expected pairs come from the shared kFolderKeyProcedures table, so a new folder key is added
// there and not in this test.
TEST(ConsoleProcedures, EveryFolderKeyReachesItsProcedureWithoutExclusion) {
    auto journal = std::make_shared<CoreJournal>();
    FakeFileCore core(journal);
    QStringList covered;
    for (const FolderKeyProcedure& row : kFolderKeyProcedures) {
        EXPECT_EQ(calledFor(core, *journal, QString::fromUtf8(row.key)), QString::fromUtf8(row.procedure))
            << row.key;
        covered << QString::fromUtf8(row.key);
    }
    for (const QString& key : cC7VmrConverterEx().FolderList().split(','))
        EXPECT_TRUE(covered.contains(key.trimmed())) << key.toStdString();
}

// Keys are compared exactly: another spelling, or a key of the other list, reaches nothing.
TEST(ConsoleProcedures, UnknownKeysAnswerMissing) {
    // Both fakes write to one journal, so the single check at the end covers the table and the
    // folder side.
    auto journal = std::make_shared<CoreJournal>();
    FakeDbCore db(journal);
    FakeFileCore files(journal);
    // " 種目マスタ" fails by its leading blank and "category" by its case, while "system" is a folder
    // key.
    for (const char* key : {"", " 種目マスタ", "category", "system", "新しいマスタ"})
        EXPECT_EQ(ConsoleProcedures::RunTableKey(db, QString::fromUtf8(key)), ProcedureResult::Missing)
            << key;
    for (const char* key : {"", "System", "AGENT", "種目マスタ"})
        EXPECT_EQ(ConsoleProcedures::RunFolderKey(files, QString::fromUtf8(key)), ProcedureResult::Missing)
            << key;
    // The answer Missing alone would not show that nothing ran; the empty journal does.
    EXPECT_TRUE(journal->calls.isEmpty());
}

// A core that has not got a procedure answers Missing through the console too.
TEST(ConsoleProcedures, ACoreWithoutTheProcedureAnswersMissing) {
    struct BareFileCore : FakeFileCore {
        using FakeFileCore::FakeFileCore;
        // Calling the MissingFileCore version by name passes over the fake's own DoSystem, so this
        // core behaves as one that never implemented it.
        ProcedureResult DoSystem() override { return MissingFileCore::DoSystem(); }
    };
    auto journal = std::make_shared<CoreJournal>();
    BareFileCore core(journal);
    EXPECT_EQ(ConsoleProcedures::RunFolderKey(core, "system"), ProcedureResult::Missing);
    // The other procedures are still the fake's, so True here shows that the Missing above comes
    // from the one override and not from the core as a whole.
    EXPECT_EQ(ConsoleProcedures::RunFolderKey(core, "agent"), ProcedureResult::True);
}

}  // namespace
