-- ConvertDB.mdb: support database shipped with the converter (no password).

-- style sheets appended to copied pages; row ID 1 holds the text added to content.css
CREATE TABLE [CSS] (
    [ID] COUNTER,
    [名称] TEXT(50),
    [内容] MEMO,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- built-in step-mail series: categories (at most two), same columns as in the main database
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

-- built-in step-mail series: scenarios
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

-- built-in step-mail series: manuscripts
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

-- built-in step-mail series: steps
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
