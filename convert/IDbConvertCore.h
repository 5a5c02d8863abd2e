#pragma once

#include "convert/ProcedureResult.h"
#include "services/cGroupItems.h"

#include <QString>
#include <memory>

namespace jet {
class Database;
}
class cProcessProgress;

// The database conversion core as the driver sees it: one procedure per table key. A procedure the
// core does not have yet answers Missing. Every procedure raises error 17 when the edition is 0 and
// records any other failure itself (result text and log) before answering False or Empty.
class IDbConvertCore {
public:
    virtual ~IDbConvertCore() = default;

    // Stored as given; database handles are lent for the run and owned by the database set.
    virtual void setOldDatabase(jet::Database* database) = 0;
    virtual void setNewDatabase(jet::Database* database) = 0;
    virtual void setOldMailDatabase(jet::Database* database) = 0;
    virtual void setNewMailDatabase(jet::Database* database) = 0;
    virtual void setConvertDatabase(jet::Database* database) = 0;
    virtual void setProcessProgress(std::shared_ptr<cProcessProgress> progress) = 0;
    virtual void setOldApplicationFiles(cGroupItemsPtr files) = 0;
    virtual void setProcessedSourceFiles(cGroupItemsPtr files) = 0;
    virtual void setProcessedTargetFiles(cGroupItemsPtr files) = 0;
    virtual void setOldApplicationPath(const QString& path) = 0;
    virtual void setConvertEdition(qint32 edition) = 0;
    // Stored only: a table conversion that runs always finishes its table.
    virtual void setAbort(bool abort) = 0;

    // Master tables.
    virtual ProcedureResult Do共通定義() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do種目() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do特選() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do特色() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doエリア() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do沿線() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do駅名() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doエリア駅() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do間取() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do検索条件() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do固定キー() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doアクション() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doルール() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doランク() { return ProcedureResult::Missing; }
    // Given "T_取扱物件" or "T_不要物件".
    virtual ProcedureResult Do物件(const QString& table) {
        (void)table;
        return ProcedureResult::Missing;
    }
    virtual ProcedureResult Do諸費用() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do価格履歴() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do物件分類履歴() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do顧客() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do顧客希望() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do送信済み() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doスケジュール() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doスケジュール管理() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do接客状況() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do帯送信用雛型説明() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do業者() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do業者FAX() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do口座番号() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doデータパスマスタ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do客付ダウンロードマスタ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do一覧表() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do印刷タイトル履歴() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do図面() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do評価() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do評価点() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoHP駅別() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoHP詳細() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoHPタグ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do雛型署名() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do雛形説明() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do重複項目() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do緯度経度() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doオプション機能() { return ProcedureResult::Missing; }
    // Given "郵便番号" or "郵便番号_顧客".
    virtual ProcedureResult Do郵便番号(const QString& table) {
        (void)table;
        return ProcedureResult::Missing;
    }
    virtual ProcedureResult Do検索条件グループマスタ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do物件削除履歴() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoCategory() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoRecommend() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoTrait() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoSearchConditions() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoSearchSet() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoCategoryType() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoKind() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doステップ認証() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doステップメール区分マスタ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doシナリオ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doステップ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doステップ原稿() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do配信顧客() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do配信予定() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do配信履歴() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doルールシナリオ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do管理者() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do画像マスタ() { return ProcedureResult::Missing; }
    // Run with application type 1 only.
    virtual ProcedureResult DoVPN共通定義() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoVPN管理者() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoVPNマスタ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do棟マスタ() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do棟物件() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do棟削除履歴() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doお勧め一覧() { return ProcedureResult::Missing; }

    // Mail tables: they use the mail databases, the progress reporter and the edition only.
    virtual ProcedureResult Doメールアカウント() { return ProcedureResult::Missing; }
    virtual ProcedureResult Doメールフォルダ() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoメールID() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do仕訳ルール() { return ProcedureResult::Missing; }
    virtual ProcedureResult Do迷惑メール() { return ProcedureResult::Missing; }
    virtual ProcedureResult DoDL禁止() { return ProcedureResult::Missing; }

    // Closing passes. They record their own failures and never raise.
    virtual void Change_緯度経度() {}
    virtual void Change_画像マスタ() {}
    // True when at least one movie row without its file was deleted.
    virtual bool PhotoMastEggDataCheck() { return false; }
    virtual void BukkenMastDataCheck(const QString& table) { (void)table; }
};
