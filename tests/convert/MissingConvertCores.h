/*
 * Answers every procedure of the database and file cores with ProcedureResult::Missing, so that a
 * fake derived from these classes writes out just the procedures its test is about. Neither class
 * holds state, does work or calls anything, and one answer never depends on an earlier one or on
 * an argument. Control therefore ends in the method that was called, unless a derived class has
 * overridden it, in which case virtual dispatch through the interface reaches the fake. The Qt
 * string type used below comes in through the two interface headers, since nothing else is
 * included here.
 */
#pragma once

#include "convert/IDbConvertCore.h"
#include "convert/IFileConvertCore.h"

// Cores for the driver's tests that have none of the procedures: each answers Missing, as a core
// without a procedure would, until a fake overrides it.
class MissingDbCore : public IDbConvertCore {
public:
    // Missing is a value of its own and not another word for False: the driver's tests script
    // False for a procedure when they want Convert to fail there. A fake that needs a failing
    // procedure must therefore override it and return False, as inheriting this answer does not
    // stand for a failure. The override keyword on each line ties it to the interface, so a
    // procedure renamed or given other parameters there stops this header from compiling instead
    // of leaving a method that nobody calls.
    ProcedureResult Do共通定義() override { return ProcedureResult::Missing; }
    ProcedureResult Do種目() override { return ProcedureResult::Missing; }
    ProcedureResult Do特選() override { return ProcedureResult::Missing; }
    ProcedureResult Do特色() override { return ProcedureResult::Missing; }
    ProcedureResult Doエリア() override { return ProcedureResult::Missing; }
    ProcedureResult Do沿線() override { return ProcedureResult::Missing; }
    ProcedureResult Do駅名() override { return ProcedureResult::Missing; }
    ProcedureResult Doエリア駅() override { return ProcedureResult::Missing; }
    ProcedureResult Do間取() override { return ProcedureResult::Missing; }
    ProcedureResult Do検索条件() override { return ProcedureResult::Missing; }
    ProcedureResult Do固定キー() override { return ProcedureResult::Missing; }
    ProcedureResult Doアクション() override { return ProcedureResult::Missing; }
    ProcedureResult Doルール() override { return ProcedureResult::Missing; }
    ProcedureResult Doランク() override { return ProcedureResult::Missing; }
    ProcedureResult Do諸費用() override { return ProcedureResult::Missing; }
    ProcedureResult Do価格履歴() override { return ProcedureResult::Missing; }
    ProcedureResult Do物件分類履歴() override { return ProcedureResult::Missing; }
    ProcedureResult Do顧客() override { return ProcedureResult::Missing; }
    ProcedureResult Do顧客希望() override { return ProcedureResult::Missing; }
    ProcedureResult Do送信済み() override { return ProcedureResult::Missing; }
    ProcedureResult Doスケジュール() override { return ProcedureResult::Missing; }
    ProcedureResult Doスケジュール管理() override { return ProcedureResult::Missing; }
    ProcedureResult Do接客状況() override { return ProcedureResult::Missing; }
    ProcedureResult Do帯送信用雛型説明() override { return ProcedureResult::Missing; }
    ProcedureResult Do業者() override { return ProcedureResult::Missing; }
    ProcedureResult Do業者FAX() override { return ProcedureResult::Missing; }
    ProcedureResult Do口座番号() override { return ProcedureResult::Missing; }
    ProcedureResult Doデータパスマスタ() override { return ProcedureResult::Missing; }
    ProcedureResult Do客付ダウンロードマスタ() override { return ProcedureResult::Missing; }
    ProcedureResult Do一覧表() override { return ProcedureResult::Missing; }
    ProcedureResult Do印刷タイトル履歴() override { return ProcedureResult::Missing; }
    ProcedureResult Do図面() override { return ProcedureResult::Missing; }
    ProcedureResult Do評価() override { return ProcedureResult::Missing; }
    ProcedureResult Do評価点() override { return ProcedureResult::Missing; }
    ProcedureResult DoHP駅別() override { return ProcedureResult::Missing; }
    ProcedureResult DoHP詳細() override { return ProcedureResult::Missing; }
    ProcedureResult DoHPタグ() override { return ProcedureResult::Missing; }
    ProcedureResult Do雛型署名() override { return ProcedureResult::Missing; }
    ProcedureResult Do雛形説明() override { return ProcedureResult::Missing; }
    ProcedureResult Do重複項目() override { return ProcedureResult::Missing; }
    ProcedureResult Do緯度経度() override { return ProcedureResult::Missing; }
    ProcedureResult Doオプション機能() override { return ProcedureResult::Missing; }
    ProcedureResult Do検索条件グループマスタ() override { return ProcedureResult::Missing; }
    ProcedureResult Do物件削除履歴() override { return ProcedureResult::Missing; }
    ProcedureResult DoCategory() override { return ProcedureResult::Missing; }
    ProcedureResult DoRecommend() override { return ProcedureResult::Missing; }
    ProcedureResult DoTrait() override { return ProcedureResult::Missing; }
    ProcedureResult DoSearchConditions() override { return ProcedureResult::Missing; }
    ProcedureResult DoSearchSet() override { return ProcedureResult::Missing; }
    ProcedureResult DoCategoryType() override { return ProcedureResult::Missing; }
    ProcedureResult DoKind() override { return ProcedureResult::Missing; }
    ProcedureResult Doステップ認証() override { return ProcedureResult::Missing; }
    ProcedureResult Doステップメール区分マスタ() override { return ProcedureResult::Missing; }
    ProcedureResult Doシナリオ() override { return ProcedureResult::Missing; }
    ProcedureResult Doステップ() override { return ProcedureResult::Missing; }
    ProcedureResult Doステップ原稿() override { return ProcedureResult::Missing; }
    ProcedureResult Do配信顧客() override { return ProcedureResult::Missing; }
    ProcedureResult Do配信予定() override { return ProcedureResult::Missing; }
    ProcedureResult Do配信履歴() override { return ProcedureResult::Missing; }
    ProcedureResult Doルールシナリオ() override { return ProcedureResult::Missing; }
    ProcedureResult Do管理者() override { return ProcedureResult::Missing; }
    ProcedureResult Do画像マスタ() override { return ProcedureResult::Missing; }
    ProcedureResult DoVPN共通定義() override { return ProcedureResult::Missing; }
    ProcedureResult DoVPN管理者() override { return ProcedureResult::Missing; }
    ProcedureResult DoVPNマスタ() override { return ProcedureResult::Missing; }
    ProcedureResult Do棟マスタ() override { return ProcedureResult::Missing; }
    ProcedureResult Do棟物件() override { return ProcedureResult::Missing; }
    ProcedureResult Do棟削除履歴() override { return ProcedureResult::Missing; }
    ProcedureResult Doお勧め一覧() override { return ProcedureResult::Missing; }
    ProcedureResult Doメールアカウント() override { return ProcedureResult::Missing; }
    ProcedureResult Doメールフォルダ() override { return ProcedureResult::Missing; }
    ProcedureResult DoメールID() override { return ProcedureResult::Missing; }
    ProcedureResult Do仕訳ルール() override { return ProcedureResult::Missing; }
    ProcedureResult Do迷惑メール() override { return ProcedureResult::Missing; }
    ProcedureResult DoDL禁止() override { return ProcedureResult::Missing; }
    // The answer is the same whatever table is named, an empty name included. The cast to void
    // only keeps the compiler from warning about the unused parameter. A fake that has to tell one
    // table from another must override this with exactly the same parameter type, because a
    // version taking, say, a plain char pointer would hide this method and not replace it.
    ProcedureResult Do物件(const QString& table) override {
        (void)table;
        return ProcedureResult::Missing;
    }
    // This takes a table name in the same way as Do物件, and a fake that overrides one of the two
    // still inherits Missing from the other.
    ProcedureResult Do郵便番号(const QString& table) override {
        (void)table;
        return ProcedureResult::Missing;
    }
};

// The counterpart for the procedures that work on files. It is a separate class because the driver
// uses the two kinds of core through separate interfaces, so a test can replace procedures of one
// kind and leave the other kind wholly Missing.
class MissingFileCore : public IFileConvertCore {
public:
    // The procedures down to DoZipup take no argument, so the answer is all a caller can get from
    // them; the four after them are also handed a flag.
    ProcedureResult DoSystem() override { return ProcedureResult::Missing; }
    ProcedureResult DoIcon() override { return ProcedureResult::Missing; }
    ProcedureResult DoLog() override { return ProcedureResult::Missing; }
    ProcedureResult DoMail() override { return ProcedureResult::Missing; }
    ProcedureResult DoPlan() override { return ProcedureResult::Missing; }
    ProcedureResult DoOutput() override { return ProcedureResult::Missing; }
    ProcedureResult DoReins() override { return ProcedureResult::Missing; }
    ProcedureResult DoAgent() override { return ProcedureResult::Missing; }
    ProcedureResult DoPlacement() override { return ProcedureResult::Missing; }
    ProcedureResult DoAdv() override { return ProcedureResult::Missing; }
    ProcedureResult DoSns() override { return ProcedureResult::Missing; }
    ProcedureResult DoPlugin() override { return ProcedureResult::Missing; }
    ProcedureResult DoDb() override { return ProcedureResult::Missing; }
    ProcedureResult DoDyn() override { return ProcedureResult::Missing; }
    ProcedureResult DoInquiry() override { return ProcedureResult::Missing; }
    ProcedureResult DoFileManager() override { return ProcedureResult::Missing; }
    ProcedureResult DoCustFileManager() override { return ProcedureResult::Missing; }
    ProcedureResult DoZipup() override { return ProcedureResult::Missing; }
    // True and false get the same answer here. The driver's tests do tell such calls apart, for
    // example by the journal entry DoHtml(false), so a fake that records calls has to read the
    // flag in its own override.
    ProcedureResult DoDraw(bool exclusion) override {
        (void)exclusion;
        return ProcedureResult::Missing;
    }
    // One override covers both values of the flag: a fake that replaces DoHtml has to answer for
    // true as well as false, since it cannot fall back to Missing for one of them without
    // returning it itself.
    ProcedureResult DoHtml(bool exclusion) override {
        (void)exclusion;
        return ProcedureResult::Missing;
    }
    ProcedureResult DoJpeg(bool exclusion) override {
        (void)exclusion;
        return ProcedureResult::Missing;
    }
    ProcedureResult DoTemp(bool exclusion) override {
        (void)exclusion;
        return ProcedureResult::Missing;
    }
};
