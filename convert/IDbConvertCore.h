#pragma once

#include "convert/ProcedureResult.h"
#include "services/cGroupItems.h"

#include "platform/jet/Database.h"

#include <QString>
#include <memory>

class cProcessProgress;

// The database conversion core as the driver sees it: one procedure per table key. Every procedure raises
// error 17 when the edition is 0 and records any other failure itself (result text and log) before answering
// False or Empty.
class IDbConvertCore {
public:
    virtual ~IDbConvertCore() = default;

    // Stored as given; database handles are lent for the run and owned by the database set.
    virtual void setOldDatabase(jet::Database database) = 0;
    virtual void setNewDatabase(jet::Database database) = 0;
    virtual void setOldMailDatabase(jet::Database database) = 0;
    virtual void setNewMailDatabase(jet::Database database) = 0;
    virtual void setConvertDatabase(jet::Database database) = 0;
    virtual void setProcessProgress(std::shared_ptr<cProcessProgress> progress) = 0;
    virtual void setOldApplicationFiles(cGroupItemsPtr files) = 0;
    virtual void setProcessedSourceFiles(cGroupItemsPtr files) = 0;
    virtual void setProcessedTargetFiles(cGroupItemsPtr files) = 0;
    virtual void setOldApplicationPath(const QString& path) = 0;
    virtual void setConvertEdition(qint32 edition) = 0;
    // Stored only: a table conversion that runs always finishes its table.
    virtual void setAbort(bool abort) = 0;

    // Master tables.
    virtual ProcedureResult Do共通定義() = 0;
    virtual ProcedureResult Do種目() = 0;
    virtual ProcedureResult Do特選() = 0;
    virtual ProcedureResult Do特色() = 0;
    virtual ProcedureResult Doエリア() = 0;
    virtual ProcedureResult Do沿線() = 0;
    virtual ProcedureResult Do駅名() = 0;
    virtual ProcedureResult Doエリア駅() = 0;
    virtual ProcedureResult Do間取() = 0;
    virtual ProcedureResult Do検索条件() = 0;
    virtual ProcedureResult Do固定キー() = 0;
    virtual ProcedureResult Doアクション() = 0;
    virtual ProcedureResult Doルール() = 0;
    virtual ProcedureResult Doランク() = 0;
    // Given "T_取扱物件" or "T_不要物件".
    virtual ProcedureResult Do物件(const QString& table) = 0;
    virtual ProcedureResult Do諸費用() = 0;
    virtual ProcedureResult Do価格履歴() = 0;
    virtual ProcedureResult Do物件分類履歴() = 0;
    virtual ProcedureResult Do顧客() = 0;
    virtual ProcedureResult Do顧客希望() = 0;
    virtual ProcedureResult Do送信済み() = 0;
    virtual ProcedureResult Doスケジュール() = 0;
    virtual ProcedureResult Doスケジュール管理() = 0;
    virtual ProcedureResult Do接客状況() = 0;
    virtual ProcedureResult Do帯送信用雛型説明() = 0;
    virtual ProcedureResult Do業者() = 0;
    virtual ProcedureResult Do業者FAX() = 0;
    virtual ProcedureResult Do口座番号() = 0;
    virtual ProcedureResult Doデータパスマスタ() = 0;
    virtual ProcedureResult Do客付ダウンロードマスタ() = 0;
    virtual ProcedureResult Do一覧表() = 0;
    virtual ProcedureResult Do印刷タイトル履歴() = 0;
    virtual ProcedureResult Do図面() = 0;
    virtual ProcedureResult Do評価() = 0;
    virtual ProcedureResult Do評価点() = 0;
    virtual ProcedureResult DoHP駅別() = 0;
    virtual ProcedureResult DoHP詳細() = 0;
    virtual ProcedureResult DoHPタグ() = 0;
    virtual ProcedureResult Do雛型署名() = 0;
    virtual ProcedureResult Do雛形説明() = 0;
    virtual ProcedureResult Do重複項目() = 0;
    virtual ProcedureResult Do緯度経度() = 0;
    virtual ProcedureResult Doオプション機能() = 0;
    // Given "郵便番号" or "郵便番号_顧客".
    virtual ProcedureResult Do郵便番号(const QString& table) = 0;
    virtual ProcedureResult Do検索条件グループマスタ() = 0;
    virtual ProcedureResult Do物件削除履歴() = 0;
    virtual ProcedureResult DoCategory() = 0;
    virtual ProcedureResult DoRecommend() = 0;
    virtual ProcedureResult DoTrait() = 0;
    virtual ProcedureResult DoSearchConditions() = 0;
    virtual ProcedureResult DoSearchSet() = 0;
    virtual ProcedureResult DoCategoryType() = 0;
    virtual ProcedureResult DoKind() = 0;
    virtual ProcedureResult Doステップ認証() = 0;
    virtual ProcedureResult Doステップメール区分マスタ() = 0;
    virtual ProcedureResult Doシナリオ() = 0;
    virtual ProcedureResult Doステップ() = 0;
    virtual ProcedureResult Doステップ原稿() = 0;
    virtual ProcedureResult Do配信顧客() = 0;
    virtual ProcedureResult Do配信予定() = 0;
    virtual ProcedureResult Do配信履歴() = 0;
    virtual ProcedureResult Doルールシナリオ() = 0;
    virtual ProcedureResult Do管理者() = 0;
    virtual ProcedureResult Do画像マスタ() = 0;
    // Run with application type 1 only.
    virtual ProcedureResult DoVPN共通定義() = 0;
    virtual ProcedureResult DoVPN管理者() = 0;
    virtual ProcedureResult DoVPNマスタ() = 0;
    virtual ProcedureResult Do棟マスタ() = 0;
    virtual ProcedureResult Do棟物件() = 0;
    virtual ProcedureResult Do棟削除履歴() = 0;
    virtual ProcedureResult Doお勧め一覧() = 0;

    // Mail tables: they use the mail databases, the progress reporter and the edition only.
    virtual ProcedureResult Doメールアカウント() = 0;
    virtual ProcedureResult Doメールフォルダ() = 0;
    virtual ProcedureResult DoメールID() = 0;
    virtual ProcedureResult Do仕訳ルール() = 0;
    virtual ProcedureResult Do迷惑メール() = 0;
    virtual ProcedureResult DoDL禁止() = 0;

    // Closing passes. They record their own failures and never raise.
    virtual void Change_緯度経度() {}
    virtual void Change_画像マスタ() {}
    // True when at least one movie row without its file was deleted.
    virtual bool PhotoMastEggDataCheck() { return false; }
    virtual void BukkenMastDataCheck(const QString& table) { (void)table; }

    // The driver's stage is over: what the core kept for the loops of that stage is let go, so that
    // a later stage does not carry it.
    virtual void endOfStage() {}
};
