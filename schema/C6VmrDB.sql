-- C6VmrDB.mdb: main database of a Ver.6 installation (old schema, read by the conversion).
-- Tables whose comment says "per branch" are written once under the plain name, the table of the first branch;
-- the installation generator adds the numbered copies (name followed by 1, 2, ...) per further branch.

-- numbering state of the installation (one row)
CREATE TABLE [共通定義マスタ] (
    [物件番号] LONG,
    [顧客番号] LONG,
    [沿線オートNo] LONG,
    [ルールNo] LONG,
    [アクションNo] LONG,
    [棟番号] LONG,
    [会社名] TEXT(100)
);

-- property kinds
CREATE TABLE [種目マスタ] (
    [ID] COUNTER,
    [種目名] TEXT(50),
    [表示順] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- special-offer flags; 特選コード positions
CREATE TABLE [特選マスタ] (
    [ID] COUNTER,
    [切替フラグ] SHORT,
    [特選No] SHORT,
    [特選名] TEXT(50),
    [表示] YESNO,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- feature flags; 特色コード positions
CREATE TABLE [特色マスタ] (
    [ID] COUNTER,
    [種別番号] SHORT,
    [特色No] SHORT,
    [特色名] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- areas
CREATE TABLE [エリアマスタ] (
    [エリア番号] LONG,
    [エリア名] TEXT(50),
    [表示順] LONG
);

-- railway lines; オートNo numbers the line's stations
CREATE TABLE [沿線マスタ] (
    [沿線番号] LONG,
    [沿線名] TEXT(50),
    [オートNo] LONG,
    [表示順] LONG
);
CREATE INDEX [沿線番号] ON [沿線マスタ] ([沿線番号]);

-- stations
CREATE TABLE [駅名マスタ] (
    [沿線番号] LONG,
    [駅番号] LONG,
    [駅名] TEXT(50),
    [駅名フリガナ] TEXT(50),
    [表示順] LONG
);
CREATE INDEX [沿線駅] ON [駅名マスタ] ([沿線番号], [駅番号]);

-- stations of each area
CREATE TABLE [エリア駅] (
    [エリア番号] LONG,
    [沿線番号] LONG,
    [駅番号] LONG
);

-- room layouts
CREATE TABLE [B_間取マスタ] (
    [間取番号] LONG,
    [間取] TEXT(20),
    [部屋数] SHORT
);

-- saved property searches and search pages (per branch); 物件モード may be Null
CREATE TABLE [検索条件マスタ] (
    [番号] LONG,
    [タイトル] TEXT(100),
    [並び順] LONG,
    [物件モード] SHORT,
    [ページ公開] YESNO,
    [表示名] TEXT(100),
    [ファイル名] TEXT(255),
    [HP表示] YESNO,
    [物件種別] SHORT,
    [物件種目コード] TEXT(50),
    [検索SQL] MEMO,
    [グループ番号] LONG,
    [Title] TEXT(255),
    [description] MEMO,
    [keywords] MEMO,
    [分類] SHORT
);

-- named fixed keys with their defining statement
CREATE TABLE [固定キーマスタ] (
    [オートNo] COUNTER,
    [固定キー名称] TEXT(50),
    [固定キー] TEXT(50),
    [固定キー定義] MEMO,
    [モード] SHORT,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([オートNo])
);

-- customer actions (per branch)
CREATE TABLE [アクションマスタ] (
    [アクションNo] LONG,
    [アクション名] TEXT(50),
    [区分] SHORT,
    [表示順] LONG
);

-- customer rules (per branch)
CREATE TABLE [ルールマスタ] (
    [ルールNo] LONG,
    [ルール名] TEXT(50),
    [条件] MEMO,
    [アクションNo] LONG,
    [有効] YESNO,
    [表示順] LONG
);

-- ranks grouped by 切替フラグ (per branch); 30 holds the renewal-fee ranks, 32 and above ship with the installation
CREATE TABLE [ランクマスタ] (
    [番号] LONG,
    [切替フラグ] SHORT,
    [ランク名称] TEXT(50),
    [表示順位] LONG
);

-- current listings (物件分類 0); flag strings may be longer or shorter than the new fixed widths;
-- 賃料 stands before 種別 here and after タイプ in Ver.7
CREATE TABLE [T_取扱物件] (
    [物件分類] SHORT,
    [物件番号] LONG,
    [物件コード] TEXT(20),
    [賃料] DOUBLE,
    [種別] SHORT,
    [沿線番号] LONG,
    [沿線] TEXT(50),
    [駅番号] LONG,
    [駅名] TEXT(50),
    [バス] SHORT,
    [徒歩] SHORT,
    [タイプ] TEXT(50),
    [坪賃料] DOUBLE,
    [共益費_管理費] LONG,
    [坪管理費] LONG,
    [向き] TEXT(10),
    [面積㎡] DOUBLE,
    [間取番号] LONG,
    [部屋数] SHORT,
    [間取] TEXT(20),
    [間取詳細] TEXT(255),
    [物件名] TEXT(100),
    [物件名フリガナ] TEXT(100),
    [号室] TEXT(20),
    [郵便番号] TEXT(10),
    [住所1] TEXT(255),
    [住所2] TEXT(255),
    [現況] TEXT(20),
    [引渡時期] TEXT(50),
    [引渡年月] TEXT(20),
    [礼金] DOUBLE,
    [礼金単位] TEXT(10),
    [敷金] DOUBLE,
    [敷金単位] TEXT(10),
    [保証金] DOUBLE,
    [保証金単位] TEXT(10),
    [敷引_償却] DOUBLE,
    [敷引_償却単位] TEXT(10),
    [入居費用] LONG,
    [建物構造] TEXT(50),
    [和暦築年月] TEXT(10),
    [階建] SHORT,
    [階] SHORT,
    [階迄] SHORT,
    [元付業者No] LONG,
    [客付業者No] LONG,
    [取引態様] TEXT(20),
    [火災保険] TEXT(50),
    [火災保険料] LONG,
    [保険期間] TEXT(20),
    [HP公開] SHORT,
    [登録日] TEXT(20),
    [レインズ番号] TEXT(20),
    [確認日] TEXT(20),
    [特色] TEXT(255),
    [種目コード] TEXT(10),
    [特選コード] TEXT(255),
    [特色コード] TEXT(255),
    [駐車場料金] LONG,
    [駐車場在否] TEXT(20),
    [客付] TEXT(20),
    [客付単位] TEXT(10),
    [広告料] TEXT(20),
    [広告単位] TEXT(10),
    [メモ] MEMO,
    [バス停種別] TEXT(20),
    [バス停名] TEXT(50),
    [バス停手段] TEXT(20),
    [バス停時間] SHORT,
    [沿線番号2] LONG,
    [沿線2] TEXT(50),
    [駅番号2] LONG,
    [駅名2] TEXT(50),
    [バス2] SHORT,
    [徒歩2] SHORT,
    [沿線番号3] LONG,
    [沿線3] TEXT(50),
    [駅番号3] LONG,
    [駅名3] TEXT(50),
    [バス3] SHORT,
    [徒歩3] SHORT,
    [西暦築年月] TEXT(10),
    [物件情報更新] SHORT,
    [Webコメント] MEMO,
    [仲介手数料] DOUBLE,
    [仲介手数料単位] TEXT(10),
    [沿線表示番号] LONG,
    [駅表示番号] LONG,
    [沿線表示番号2] LONG,
    [駅表示番号2] LONG,
    [沿線表示番号3] LONG,
    [駅表示番号3] LONG,
    [総戸数] LONG,
    [広告可] YESNO,
    [公開オプション] SHORT,
    [区分] TEXT(50),
    [契約期間] TEXT(20),
    [更新] TEXT(20),
    [更新料] TEXT(50),
    [距離] LONG,
    [距離2] LONG,
    [距離3] LONG,
    [携帯Webコメント] MEMO,
    [小学校区] TEXT(100),
    [中学校区] TEXT(100),
    [オーナーNo] LONG,
    [自社] YESNO,
    [契約タイプ] SHORT,
    [更新料金] DOUBLE,
    [更新料金単位] TEXT(10),
    [更新期間] SHORT,
    [契約更新期間] SHORT,
    [契約更新期間ヶ月] SHORT,
    [フリーレント] DOUBLE,
    [めやす賃料] DOUBLE,
    [編集日] DATETIME,
    [評価点] SHORT,
    [物件担当者] TEXT(50),
    [成約日] TEXT(20),
    [調整費用] LONG,
    [調整費用単位] TEXT(10),
    [めやす表示] YESNO,
    [フリーレント単位] TEXT(10),
    [保証会社利用] SHORT,
    [保証会社名] TEXT(100),
    [保証会社利用料] TEXT(50),
    [確認予定日] DATETIME,
    [最寄施設距離] LONG,
    [小学校距離] LONG,
    [中学校距離] LONG,
    [間取予備] TEXT(255),
    [担当者] TEXT(50),
    [車長] DOUBLE,
    [車幅] DOUBLE,
    [車高] DOUBLE,
    [重量] DOUBLE,
    [消費税] SHORT
);
CREATE UNIQUE INDEX [物件番号] ON [T_取扱物件] ([物件番号]);

-- listings off the market (物件分類 1 商談中, 2 成約済, 3 部屋止); same columns as T_取扱物件
CREATE TABLE [T_不要物件] (
    [物件分類] SHORT,
    [物件番号] LONG,
    [物件コード] TEXT(20),
    [賃料] DOUBLE,
    [種別] SHORT,
    [沿線番号] LONG,
    [沿線] TEXT(50),
    [駅番号] LONG,
    [駅名] TEXT(50),
    [バス] SHORT,
    [徒歩] SHORT,
    [タイプ] TEXT(50),
    [坪賃料] DOUBLE,
    [共益費_管理費] LONG,
    [坪管理費] LONG,
    [向き] TEXT(10),
    [面積㎡] DOUBLE,
    [間取番号] LONG,
    [部屋数] SHORT,
    [間取] TEXT(20),
    [間取詳細] TEXT(255),
    [物件名] TEXT(100),
    [物件名フリガナ] TEXT(100),
    [号室] TEXT(20),
    [郵便番号] TEXT(10),
    [住所1] TEXT(255),
    [住所2] TEXT(255),
    [現況] TEXT(20),
    [引渡時期] TEXT(50),
    [引渡年月] TEXT(20),
    [礼金] DOUBLE,
    [礼金単位] TEXT(10),
    [敷金] DOUBLE,
    [敷金単位] TEXT(10),
    [保証金] DOUBLE,
    [保証金単位] TEXT(10),
    [敷引_償却] DOUBLE,
    [敷引_償却単位] TEXT(10),
    [入居費用] LONG,
    [建物構造] TEXT(50),
    [和暦築年月] TEXT(10),
    [階建] SHORT,
    [階] SHORT,
    [階迄] SHORT,
    [元付業者No] LONG,
    [客付業者No] LONG,
    [取引態様] TEXT(20),
    [火災保険] TEXT(50),
    [火災保険料] LONG,
    [保険期間] TEXT(20),
    [HP公開] SHORT,
    [登録日] TEXT(20),
    [レインズ番号] TEXT(20),
    [確認日] TEXT(20),
    [特色] TEXT(255),
    [種目コード] TEXT(10),
    [特選コード] TEXT(255),
    [特色コード] TEXT(255),
    [駐車場料金] LONG,
    [駐車場在否] TEXT(20),
    [客付] TEXT(20),
    [客付単位] TEXT(10),
    [広告料] TEXT(20),
    [広告単位] TEXT(10),
    [メモ] MEMO,
    [バス停種別] TEXT(20),
    [バス停名] TEXT(50),
    [バス停手段] TEXT(20),
    [バス停時間] SHORT,
    [沿線番号2] LONG,
    [沿線2] TEXT(50),
    [駅番号2] LONG,
    [駅名2] TEXT(50),
    [バス2] SHORT,
    [徒歩2] SHORT,
    [沿線番号3] LONG,
    [沿線3] TEXT(50),
    [駅番号3] LONG,
    [駅名3] TEXT(50),
    [バス3] SHORT,
    [徒歩3] SHORT,
    [西暦築年月] TEXT(10),
    [物件情報更新] SHORT,
    [Webコメント] MEMO,
    [仲介手数料] DOUBLE,
    [仲介手数料単位] TEXT(10),
    [沿線表示番号] LONG,
    [駅表示番号] LONG,
    [沿線表示番号2] LONG,
    [駅表示番号2] LONG,
    [沿線表示番号3] LONG,
    [駅表示番号3] LONG,
    [総戸数] LONG,
    [広告可] YESNO,
    [公開オプション] SHORT,
    [区分] TEXT(50),
    [契約期間] TEXT(20),
    [更新] TEXT(20),
    [更新料] TEXT(50),
    [距離] LONG,
    [距離2] LONG,
    [距離3] LONG,
    [携帯Webコメント] MEMO,
    [小学校区] TEXT(100),
    [中学校区] TEXT(100),
    [オーナーNo] LONG,
    [自社] YESNO,
    [契約タイプ] SHORT,
    [更新料金] DOUBLE,
    [更新料金単位] TEXT(10),
    [更新期間] SHORT,
    [契約更新期間] SHORT,
    [契約更新期間ヶ月] SHORT,
    [フリーレント] DOUBLE,
    [めやす賃料] DOUBLE,
    [編集日] DATETIME,
    [評価点] SHORT,
    [物件担当者] TEXT(50),
    [成約日] TEXT(20),
    [調整費用] LONG,
    [調整費用単位] TEXT(10),
    [めやす表示] YESNO,
    [フリーレント単位] TEXT(10),
    [保証会社利用] SHORT,
    [保証会社名] TEXT(100),
    [保証会社利用料] TEXT(50),
    [確認予定日] DATETIME,
    [最寄施設距離] LONG,
    [小学校距離] LONG,
    [中学校距離] LONG,
    [間取予備] TEXT(255),
    [担当者] TEXT(50),
    [車長] DOUBLE,
    [車幅] DOUBLE,
    [車高] DOUBLE,
    [重量] DOUBLE,
    [消費税] SHORT
);
CREATE UNIQUE INDEX [物件番号] ON [T_不要物件] ([物件番号]);

-- additional costs of all properties; split by property table in the new version
CREATE TABLE [諸費用マスタ] (
    [物件番号] LONG,
    [表示順] SHORT,
    [諸費用名] TEXT(50),
    [諸費用額] LONG
);
CREATE INDEX [物件番号] ON [諸費用マスタ] ([物件番号], [表示順]);

-- rent changes; 物件No is the property number
CREATE TABLE [価格履歴マスタ] (
    [ID] COUNTER,
    [物件No] LONG,
    [変更日] DATETIME,
    [旧賃料] DOUBLE,
    [新賃料] DOUBLE,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);
CREATE INDEX [物件No] ON [価格履歴マスタ] ([物件No]);

-- class changes of properties
CREATE TABLE [物件分類変更履歴] (
    [ID] COUNTER,
    [物件番号] LONG,
    [旧物件分類] SHORT,
    [新物件分類] SHORT,
    [変更日時] DATETIME,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- customers (per branch); 即入居, 相場可 and 編集日 may hold Null; 氏名 stands before 顧客コード here and
-- after 登録日 in Ver.7, and Ver.7 has no 紹介者
CREATE TABLE [顧客マスタ] (
    [顧客種別] SHORT,
    [顧客番号] LONG,
    [氏名] TEXT(100),
    [顧客コード] TEXT(20),
    [即入居] SHORT,
    [入居年月] TEXT(20),
    [登録日] TEXT(20),
    [性別] TEXT(10),
    [年齢] SHORT,
    [人員] SHORT,
    [ランク] TEXT(50),
    [氏名フリガナ] TEXT(100),
    [紹介者] TEXT(50),
    [Email] TEXT(255),
    [Email2] TEXT(255),
    [Email3] TEXT(255),
    [Tel] TEXT(30),
    [Fax] TEXT(30),
    [携帯電話] TEXT(30),
    [携帯送信] YESNO,
    [携帯Email] TEXT(255),
    [契約形態] TEXT(50),
    [職業] TEXT(50),
    [業種] TEXT(50),
    [会社_学校名] TEXT(100),
    [部署名] TEXT(100),
    [役職] TEXT(50),
    [来店] TEXT(50),
    [理由] TEXT(255),
    [郵便番号] TEXT(10),
    [住所] TEXT(255),
    [早期入居] TEXT(50),
    [早期可能日] TEXT(20),
    [相場可] SHORT,
    [メモ] MEMO,
    [接客履歴] MEMO,
    [最終メール送信日] TEXT(20),
    [最終帯送信日] TEXT(20),
    [最終図面送信日] TEXT(20),
    [最終原紙送信日] TEXT(20),
    [最終間取送信日] TEXT(20),
    [最終写真送信日] TEXT(20),
    [最終地図送信日] TEXT(20),
    [最終FAX送信日] TEXT(20),
    [担当者] TEXT(50),
    [成約日] TEXT(20),
    [Email送信] YESNO,
    [Email送信2] YESNO,
    [Email送信3] YESNO,
    [成約物件番号] LONG,
    [生年月日] TEXT(20),
    [編集日] DATETIME,
    [接客状況コード] TEXT(255),
    [接客状況] TEXT(50),
    [フリー1] TEXT(255),
    [フリー2] TEXT(255),
    [フリー3] TEXT(255),
    [旧住所] TEXT(255),
    [入居日] TEXT(20),
    [携帯Email2] TEXT(255),
    [携帯Email3] TEXT(255),
    [携帯送信2] YESNO,
    [携帯送信3] YESNO,
    [URL] TEXT(255),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([顧客番号])
);

-- customers' property wishes (per branch); empty wishes and 物件種別 -1 are not converted
CREATE TABLE [顧客希望管理] (
    [顧客番号] LONG,
    [希望番号] LONG,
    [物件種別] SHORT,
    [沿線] TEXT(50),
    [沿線番号] LONG,
    [駅名min] TEXT(50),
    [駅番号min] LONG,
    [駅名max] TEXT(50),
    [駅番号max] LONG,
    [バス] TEXT(10),
    [徒歩min] SHORT,
    [徒歩max] SHORT,
    [賃料min] DOUBLE,
    [賃料max] DOUBLE,
    [坪賃料min] DOUBLE,
    [坪賃料max] DOUBLE,
    [タイプ] TEXT(50),
    [間取min] LONG,
    [間取max] LONG,
    [築年月min] TEXT(10),
    [築年月max] TEXT(10),
    [面積min] DOUBLE,
    [面積max] DOUBLE,
    [面積単位] TEXT(10),
    [階数min] SHORT,
    [階数max] SHORT,
    [郵便番号] TEXT(10),
    [住所] TEXT(255),
    [種目コード] TEXT(10),
    [特選コード] TEXT(255),
    [特色コード] TEXT(255),
    [駐車場料金込み] YESNO,
    [共益費_管理費込み] YESNO,
    [区分] TEXT(50),
    [距離] LONG,
    [小学校区] TEXT(100),
    [中学校区] TEXT(100),
    [評価点min] SHORT,
    [評価点max] SHORT
);
CREATE INDEX [顧客希望] ON [顧客希望管理] ([顧客番号], [希望番号]);

-- what was sent to each customer for each property (per branch; the branch count is the count of these tables)
CREATE TABLE [送信済みリスト] (
    [顧客番号] LONG,
    [顧客コード] TEXT(20),
    [氏名] TEXT(100),
    [物件番号] LONG,
    [希望番号] LONG,
    [物件種別] SHORT,
    [物件名] TEXT(100),
    [住所1] TEXT(255),
    [面積] TEXT(20),
    [賃料] TEXT(20),
    [業者名] TEXT(100),
    [業者Tel] TEXT(30),
    [特色] TEXT(255),
    [ランク] TEXT(50),
    [案内] YESNO,
    [再送] YESNO,
    [帯送信] TEXT(20),
    [図面送信] TEXT(20),
    [原紙送信] TEXT(20),
    [間取送信] TEXT(20),
    [写真送信] TEXT(20),
    [地図送信] TEXT(20),
    [FAX送信] TEXT(20),
    [物件コード] TEXT(20),
    [部屋止め送信] YESNO,
    [成約済送信] YESNO,
    [商談中送信] YESNO,
    [賃料変更送信回数] SHORT,
    [賃料変更Flg] YESNO,
    [小学校区] TEXT(100),
    [中学校区] TEXT(100),
    [和暦築年月] TEXT(10),
    [西暦築年月] TEXT(10),
    [オーナー名] TEXT(100),
    [オーナーTel] TEXT(30),
    [評価点] SHORT
);
CREATE INDEX [顧客物件] ON [送信済みリスト] ([顧客番号], [物件番号]);

-- schedule entries (per branch)
CREATE TABLE [スケジュールマスタ] (
    [スケジュールNo] COUNTER,
    [日付] DATETIME,
    [開始時刻] DATETIME,
    [終了時刻] DATETIME,
    [件名] TEXT(255),
    [内容] MEMO,
    [顧客番号] LONG,
    [物件番号] LONG,
    [担当者] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([スケジュールNo])
);

-- staff columns of the schedule view
CREATE TABLE [スケジュール管理] (
    [ID] COUNTER,
    [担当者] TEXT(50),
    [表示色] LONG,
    [表示順] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- customer-activity statuses; positions of 接客状況コード
CREATE TABLE [接客状況マスタ] (
    [状況No] COUNTER,
    [状況名] TEXT(50),
    [表示順] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([状況No])
);

-- template descriptions for band sending (one table in this version)
CREATE TABLE [帯送信用雛型説明マスタ] (
    [ID] COUNTER,
    [番号] LONG,
    [説明] MEMO,
    [表示順] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- partner agents and owners
CREATE TABLE [業者マスタ] (
    [業者No] LONG,
    [業者名] TEXT(100),
    [業者名フリガナ] TEXT(100),
    [業者Tel] TEXT(30),
    [業者Fax] TEXT(30),
    [業者Email] TEXT(255),
    [URL] TEXT(255),
    [業者種別] SHORT,
    [ランク] TEXT(50),
    [業者メモ] MEMO,
    [業者郵便番号] TEXT(10),
    [住所] TEXT(255),
    [メール送信日] TEXT(20),
    [FAX送信日] TEXT(20),
    [携帯電話] TEXT(30),
    [自宅郵便番号] TEXT(10),
    [自宅住所] TEXT(255),
    [自宅Tel] TEXT(30),
    [自宅携帯電話] TEXT(30),
    [自宅Fax] TEXT(30),
    [自宅Email] TEXT(255),
    [家族構成] TEXT(255),
    [備考] MEMO,
    [編集日] DATETIME,
    [契約] TEXT(50)
);
CREATE UNIQUE INDEX [業者No] ON [業者マスタ] ([業者No]);

-- agents' fax numbers
CREATE TABLE [業者FAXリスト] (
    [ID] COUNTER,
    [業者No] LONG,
    [FAX番号] TEXT(30),
    [送信] YESNO,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- bank accounts
CREATE TABLE [口座番号マスタ] (
    [ID] COUNTER,
    [銀行名] TEXT(50),
    [支店名] TEXT(50),
    [口座種別] TEXT(10),
    [口座番号] TEXT(20),
    [口座名義] TEXT(100),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- data paths
CREATE TABLE [データパスマスタ] (
    [ID] COUNTER,
    [区分] TEXT(50),
    [パス] TEXT(255),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- download settings of client agents
CREATE TABLE [客付ダウンロードマスタ] (
    [ID] COUNTER,
    [業者No] LONG,
    [URL] TEXT(255),
    [ユーザー名] TEXT(50),
    [パスワード] TEXT(50),
    [最終取得日時] DATETIME,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- list and print layouts: four parallel comma lists per pattern
CREATE TABLE [一覧表マスタ] (
    [区分] SHORT,
    [種別] SHORT,
    [印刷モード] SHORT,
    [パターン] LONG,
    [パターン名] TEXT(100),
    [設定項目] MEMO,
    [設定項目幅] MEMO,
    [設定項目表示名] MEMO,
    [設定項目位置] MEMO,
    [用紙方向] SHORT
);

-- print-title history
CREATE TABLE [履歴マスタ] (
    [ID] COUNTER,
    [区分] SHORT,
    [タイトル] TEXT(255),
    [登録日時] DATETIME,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- drawing layouts; 項目分割 is missing in early Ver.6 databases
CREATE TABLE [図面マスタ] (
    [マスタ] YESNO,
    [区分] SHORT,
    [既定] YESNO,
    [種別] SHORT,
    [パターン] LONG,
    [パターン名] TEXT(100),
    [設定項目] MEMO,
    [設定項目表示名] MEMO,
    [表示位置] MEMO,
    [項目分割] SHORT
);

-- evaluation conditions
CREATE TABLE [評価条件マスタ] (
    [条件番号] LONG,
    [項目名] TEXT(50),
    [条件] TEXT(255),
    [点数] LONG
);

-- evaluation points
CREATE TABLE [評価点マスタ] (
    [評価点] LONG,
    [表示名] TEXT(50),
    [色] LONG
);

-- web page: by-station list display
CREATE TABLE [駅別一覧表示マスタ] (
    [沿線番号] LONG,
    [駅番号] LONG,
    [表示] YESNO,
    [表示順] LONG
);

-- web page: detail page display
CREATE TABLE [詳細画面表示マスタ] (
    [項目番号] LONG,
    [項目名] TEXT(50),
    [表示] YESNO,
    [表示順] LONG
);

-- web page: additional tags
CREATE TABLE [HP追加タグマスタ] (
    [ID] COUNTER,
    [タグ名] TEXT(50),
    [タグ内容] MEMO,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- mail templates with signatures (per branch)
CREATE TABLE [雛形署名マスタ] (
    [番号] LONG,
    [タイトル] TEXT(255),
    [件名] TEXT(255),
    [本体] MEMO,
    [切替フラグ] SHORT,
    [携帯フラグ] SHORT,
    [規定] YESNO,
    [動作] SHORT,
    [表示順] LONG,
    [動作Index] LONG
);

-- mail template descriptions (per branch)
CREATE TABLE [雛形説明マスタ] (
    [ID] COUNTER,
    [番号] LONG,
    [説明] MEMO,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- duplicate-check settings: mode and item list ("|" between items)
CREATE TABLE [重複処理マスタ] (
    [ID] COUNTER,
    [モード] LONG,
    [種別] SHORT,
    [重複項目] TEXT(255),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- marker of duplicate-check settings already in the later item form: only its existence counts
-- (without it, mode-3 rows whose item list holds a comma become mode 4)
CREATE TABLE [重複処理済] (
    [ID] LONG
);

-- map positions of properties; publication flags aligned after the master stage
CREATE TABLE [緯度経度マスタ] (
    [ID] COUNTER,
    [物件ID] LONG,
    [緯度] DOUBLE,
    [経度] DOUBLE,
    [ズーム] SHORT,
    [GoogleMap公開] YESNO,
    [会員公開] YESNO,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);
CREATE INDEX [物件ID] ON [緯度経度マスタ] ([物件ID]);

-- option functions (optional in this version)
CREATE TABLE [オプション機能マスタ] (
    [機能ID] LONG,
    [機能名] TEXT(50),
    [有効] YESNO,
    [ライセンスキー] TEXT(50)
);

-- postal codes of property addresses
CREATE TABLE [郵便番号] (
    [郵便番号] TEXT(7),
    [都道府県] TEXT(10),
    [市区町村] TEXT(50),
    [町域] TEXT(100)
);
CREATE INDEX [郵便番号] ON [郵便番号] ([郵便番号]);

-- postal codes of customer addresses
CREATE TABLE [郵便番号_顧客] (
    [郵便番号] TEXT(7),
    [都道府県] TEXT(10),
    [市区町村] TEXT(50),
    [町域] TEXT(100)
);
CREATE INDEX [郵便番号] ON [郵便番号_顧客] ([郵便番号]);

-- groups of saved searches
CREATE TABLE [検索条件グループマスタ] (
    [グループ番号] LONG,
    [グループ名] TEXT(100),
    [表示順] LONG
);

-- deleted properties
CREATE TABLE [物件削除履歴] (
    [物件番号] LONG,
    [物件分類] SHORT,
    [物件名] TEXT(100),
    [削除日時] DATETIME,
    [削除者] TEXT(50)
);

-- dynamic web pages: categories
CREATE TABLE [Category] (
    [CategoryID] LONG,
    [CategoryTypeID] LONG,
    [Name] TEXT(100),
    [SortOrder] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([CategoryID])
);

-- dynamic web pages: recommended properties
CREATE TABLE [Recommend] (
    [RecommendID] LONG,
    [物件番号] LONG,
    [Comment] TEXT(255),
    [SortOrder] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([RecommendID])
);

-- dynamic web pages: features
CREATE TABLE [Trait] (
    [TraitID] LONG,
    [特色No] SHORT,
    [Name] TEXT(100),
    [SortOrder] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([TraitID])
);

-- dynamic web pages: conditions of a search set
CREATE TABLE [SearchConditions] (
    [ConditionID] LONG,
    [SearchSetID] LONG,
    [FieldName] TEXT(50),
    [Operator] TEXT(10),
    [Value] TEXT(255),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ConditionID])
);

-- dynamic web pages: search sets
CREATE TABLE [SearchSet] (
    [SearchSetID] LONG,
    [Name] TEXT(100),
    [SortOrder] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([SearchSetID])
);

-- dynamic web pages: category types
CREATE TABLE [CategoryType] (
    [CategoryTypeID] LONG,
    [Name] TEXT(100),
    [SortOrder] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([CategoryTypeID])
);

-- dynamic web pages: property kinds
CREATE TABLE [Kind] (
    [KindID] LONG,
    [種別] SHORT,
    [Name] TEXT(100),
    [SortOrder] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([KindID])
);

-- step-mail authentication entries (optional in this version; same definition as in the new one)
CREATE TABLE [ステップ認証マスタ] (
    [認証ユーザー] TEXT(255) DEFAULT '',
    [認証コード] TEXT(255) DEFAULT '',
    [認証タイプ] LONG DEFAULT -1,
    [更新日時] DATETIME,
    [更新者] TEXT(255) DEFAULT ''
);

-- step-mail categories of every branch (分割番号 = branch number)
CREATE TABLE [ステップメール区分マスタ] (
    [区分ID] COUNTER,
    [分類] SHORT,
    [区分名] TEXT(100),
    [表示順] LONG,
    [分割番号] LONG,
    [更新日時] DATETIME,
    [更新者] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([区分ID])
);

-- step-mail scenarios of every branch
CREATE TABLE [シナリオマスタ] (
    [シナリオID] COUNTER,
    [区分ID] LONG,
    [アカウントNo] LONG,
    [シナリオ名] TEXT(100),
    [メモ] MEMO,
    [配信対象] SHORT,
    [配信フラグ] YESNO,
    [削除フラグ] YESNO,
    [重複登録] YESNO,
    [自動登録] YESNO,
    [登録アクション] LONG,
    [対象SQL] MEMO,
    [終了条件] SHORT,
    [終了アクション] LONG,
    [移行シナリオID] LONG,
    [表示順] LONG,
    [分割番号] LONG,
    [更新日時] DATETIME,
    [更新者] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([シナリオID])
);

-- steps of the scenarios; PC原稿ID names the manuscript sent
CREATE TABLE [ステップマスタ] (
    [ステップID] COUNTER,
    [シナリオID] LONG,
    [ステップNo] LONG,
    [ステップ名] TEXT(100),
    [メモ] MEMO,
    [PC原稿ID] LONG,
    [携帯原稿ID] LONG,
    [間隔] LONG,
    [間隔単位] SHORT,
    [配信時間] LONG,
    [配信フラグ] YESNO,
    [削除フラグ] YESNO,
    [ループフラグ] YESNO,
    [ループステップNo] LONG,
    [最大ループ回数] LONG,
    [更新日時] DATETIME,
    [更新者] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ステップID])
);

-- step-mail manuscripts of every branch
CREATE TABLE [ステップ原稿マスタ] (
    [原稿ID] COUNTER,
    [区分ID] LONG,
    [メール対象] SHORT,
    [メール形式] SHORT,
    [タイトル] TEXT(100),
    [件名テキスト] TEXT(255),
    [本文テキスト] MEMO,
    [表示順] LONG,
    [分割番号] LONG,
    [更新日時] DATETIME,
    [更新者] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([原稿ID])
);

-- customers in step-mail delivery
CREATE TABLE [配信顧客リスト] (
    [ID] COUNTER,
    [シナリオID] LONG,
    [顧客番号] LONG,
    [分割番号] LONG,
    [現在ステップNo] LONG,
    [配信状態] SHORT,
    [登録日時] DATETIME,
    [更新日時] DATETIME,
    [更新者] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- planned step-mail deliveries
CREATE TABLE [配信予定リスト] (
    [リストID] COUNTER,
    [シナリオID] LONG,
    [ステップID] LONG,
    [顧客番号] LONG,
    [分割番号] LONG,
    [配信予定日時] DATETIME,
    [更新日時] DATETIME,
    [更新者] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([リストID])
);

-- step-mail deliveries made
CREATE TABLE [配信履歴リスト] (
    [リストID] COUNTER,
    [シナリオID] LONG,
    [ステップID] LONG,
    [顧客番号] LONG,
    [分割番号] LONG,
    [配信日時] DATETIME,
    [配信結果] SHORT,
    [件名] TEXT(255),
    [更新日時] DATETIME,
    [更新者] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([リストID])
);

-- scenarios started by customer rules
CREATE TABLE [ルールシナリオ] (
    [ルールシナリオID] COUNTER,
    [ルールNo] LONG,
    [シナリオID] LONG,
    [分割番号] LONG,
    [更新日時] DATETIME,
    [更新者] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ルールシナリオID])
);

-- administrators (optional in this version; same definition as in the new one)
CREATE TABLE [管理者マスタ] (
    [管理ID] COUNTER,
    [HardkeyID] LONG DEFAULT -1,
    [使用者名] TEXT(50) DEFAULT '',
    [権限レベル] LONG DEFAULT -1,
    [起動時表示] YESNO DEFAULT FALSE,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([管理ID])
);

-- property pictures: kind 0 原紙, 1 間取, 2 写真, 3 図面, 4 地図, 5 動画; 画像公開 and 公開 may hold Null
CREATE TABLE [画像マスタ] (
    [ID] COUNTER,
    [物件番号] LONG,
    [種類] SHORT,
    [表示順] LONG,
    [画像公開] SHORT,
    [公開] SHORT,
    [ファイル名] TEXT(255),
    [コメント] TEXT(255),
    [登録日時] DATETIME,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);
CREATE INDEX [物件番号] ON [画像マスタ] ([物件番号], [種類], [表示順]);

-- branch network: common definition
CREATE TABLE [VPN共通定義マスタ] (
    [VPNID] COUNTER,
    [契約ライセンス数] LONG,
    [管理者パスワード] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([VPNID])
);

-- branch network: users of the login (ログイン名, パスワード, 権限番号 4 = view only)
CREATE TABLE [VPN管理者マスタ] (
    [管理ID] COUNTER,
    [ログイン名] TEXT(50),
    [パスワード] TEXT(50),
    [権限番号] LONG,
    [使用者名] TEXT(50),
    [分割番号] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([管理ID])
);

-- branch network: branches
CREATE TABLE [VPNマスタ] (
    [VPNID] COUNTER,
    [VPN名] TEXT(100),
    [分割番号] LONG,
    [ホスト名] TEXT(255),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([VPNID])
);

-- buildings
CREATE TABLE [棟マスタ] (
    [棟番号] LONG,
    [種別] SHORT,
    [沿線番号] LONG,
    [沿線] TEXT(50),
    [駅番号] LONG,
    [駅名] TEXT(50),
    [バス] SHORT,
    [徒歩] SHORT,
    [タイプ] TEXT(50),
    [棟物件名] TEXT(100),
    [棟物件名フリガナ] TEXT(100),
    [郵便番号] TEXT(10),
    [住所1] TEXT(255),
    [住所2] TEXT(255),
    [建物構造] TEXT(50),
    [和暦築年月] TEXT(10),
    [取引態様] TEXT(20),
    [火災保険] TEXT(50),
    [火災保険料] LONG,
    [保険期間] TEXT(20),
    [HP公開] SHORT,
    [駐車場在否] TEXT(20),
    [メモ] MEMO,
    [バス停種別] TEXT(20),
    [バス停名] TEXT(50),
    [バス停手段] TEXT(20),
    [バス停時間] SHORT,
    [沿線番号2] LONG,
    [沿線2] TEXT(50),
    [駅番号2] LONG,
    [駅名2] TEXT(50),
    [バス2] SHORT,
    [徒歩2] SHORT,
    [沿線番号3] LONG,
    [沿線3] TEXT(50),
    [駅番号3] LONG,
    [駅名3] TEXT(50),
    [バス3] SHORT,
    [徒歩3] SHORT,
    [西暦築年月] TEXT(10),
    [Webコメント] MEMO,
    [沿線表示番号] LONG,
    [駅表示番号] LONG,
    [沿線表示番号2] LONG,
    [駅表示番号2] LONG,
    [沿線表示番号3] LONG,
    [駅表示番号3] LONG,
    [総戸数] LONG,
    [契約期間] TEXT(20),
    [更新] TEXT(20),
    [更新料] TEXT(50),
    [距離] LONG,
    [距離2] LONG,
    [距離3] LONG,
    [小学校区] TEXT(100),
    [中学校区] TEXT(100),
    [最寄施設距離] LONG,
    [小学校距離] LONG,
    [中学校距離] LONG,
    [保証会社利用] SHORT,
    [保証会社名] TEXT(100),
    [保証会社利用料] TEXT(50),
    [棟情報更新] SHORT,
    [登録日] DATETIME,
    [更新日時] DATETIME,
    [写真1] TEXT(255),
    [写真2] TEXT(255),
    [写真3] TEXT(255),
    [写真4] TEXT(255),
    [写真5] TEXT(255),
    [備考] MEMO,
    [階建] SHORT,
    [区分] TEXT(50),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([棟番号])
);

-- links between buildings and properties
CREATE TABLE [棟物件] (
    [棟番号] LONG,
    [物件番号] LONG,
    [表示順位] LONG
);
CREATE INDEX [棟番号] ON [棟物件] ([棟番号], [表示順位]);

-- deleted buildings
CREATE TABLE [棟削除履歴] (
    [棟番号] LONG,
    [削除日時] DATETIME,
    [削除者] TEXT(50)
);

-- recommended properties
CREATE TABLE [お勧め一覧] (
    [ID] COUNTER,
    [物件番号] LONG,
    [表示順] LONG,
    [コメント] TEXT(255),
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- overrides of values taken from the REINS feed
CREATE TABLE [レインズ上書きマスタ] (
    [レインズID] LONG,
    [項目名] TEXT(50),
    [上書き値] TEXT(255)
);

-- saved queries: cost n of each property, as joined by the property-list statement
CREATE VIEW [Q_諸費用1] AS SELECT [物件番号] AS [諸費用物件番号1], [諸費用名] AS [諸費用名1], [諸費用額] AS [諸費用額1] FROM [諸費用マスタ] WHERE [表示順]=1;
CREATE VIEW [Q_諸費用2] AS SELECT [物件番号] AS [諸費用物件番号2], [諸費用名] AS [諸費用名2], [諸費用額] AS [諸費用額2] FROM [諸費用マスタ] WHERE [表示順]=2;
CREATE VIEW [Q_諸費用3] AS SELECT [物件番号] AS [諸費用物件番号3], [諸費用名] AS [諸費用名3], [諸費用額] AS [諸費用額3] FROM [諸費用マスタ] WHERE [表示順]=3;
CREATE VIEW [Q_諸費用4] AS SELECT [物件番号] AS [諸費用物件番号4], [諸費用名] AS [諸費用名4], [諸費用額] AS [諸費用額4] FROM [諸費用マスタ] WHERE [表示順]=4;

-- saved queries: the agent, client agent and owner of a property, all from 業者マスタ
CREATE VIEW [Q_元付業者] AS SELECT [業者No] AS [元付業者番号], [業者名] AS [元付業者名], [業者Tel] AS [元付業者Tel], [業者Fax] AS [元付業者Fax], [業者Email] AS [元付業者Email], [URL] AS [元付業者URL], [携帯電話] AS [元付業者携帯電話] FROM [業者マスタ];
CREATE VIEW [Q_客付業者] AS SELECT [業者No] AS [客付業者番号], [業者名] AS [客付業者名], [業者Tel] AS [客付業者Tel], [業者Fax] AS [客付業者Fax], [業者Email] AS [客付業者Email], [URL] AS [客付業者URL], [携帯電話] AS [客付業者携帯電話] FROM [業者マスタ];
CREATE VIEW [Q_オーナー] AS SELECT [業者No] AS [オーナー番号], [業者名] AS [オーナー名], [業者Tel] AS [オーナーTel], [業者Fax] AS [オーナーFax], [業者Email] AS [オーナーEmail], [URL] AS [オーナーURL], [携帯電話] AS [オーナー携帯電話] FROM [業者マスタ];

-- saved queries named by saved property searches: map positions and rent changes per property table
CREATE VIEW [Q_取扱物件緯度経度] AS SELECT [T_取扱物件].[物件番号], [緯度経度マスタ].[緯度], [緯度経度マスタ].[経度], [緯度経度マスタ].[GoogleMap公開] FROM [T_取扱物件] LEFT JOIN [緯度経度マスタ] ON [T_取扱物件].[物件番号]=[緯度経度マスタ].[物件ID];
CREATE VIEW [Q_不要物件緯度経度] AS SELECT [T_不要物件].[物件番号], [緯度経度マスタ].[緯度], [緯度経度マスタ].[経度], [緯度経度マスタ].[GoogleMap公開] FROM [T_不要物件] LEFT JOIN [緯度経度マスタ] ON [T_不要物件].[物件番号]=[緯度経度マスタ].[物件ID];
CREATE VIEW [Q_取扱物件価格履歴] AS SELECT [T_取扱物件].[物件番号], [価格履歴マスタ].[物件No], [価格履歴マスタ].[変更日], [価格履歴マスタ].[新賃料] FROM [T_取扱物件] LEFT JOIN [価格履歴マスタ] ON [T_取扱物件].[物件番号]=[価格履歴マスタ].[物件No];
CREATE VIEW [Q_不要物件価格履歴] AS SELECT [T_不要物件].[物件番号], [価格履歴マスタ].[物件No], [価格履歴マスタ].[変更日], [価格履歴マスタ].[新賃料] FROM [T_不要物件] LEFT JOIN [価格履歴マスタ] ON [T_不要物件].[物件番号]=[価格履歴マスタ].[物件No];
