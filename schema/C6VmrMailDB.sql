-- C6VmrMailDB.mdb: mail database of a Ver.6 installation (old schema, read by the conversion).
-- Tables whose comment says "per branch" are written once under the plain name, the table of the first branch;
-- the installation generator adds the numbered copies (name followed by 1, 2, ...) per further branch.

-- mail accounts
CREATE TABLE [メールアカウントマスタ] (
    [アカウントNo] COUNTER,
    [アカウント名] TEXT(100),
    [メールアドレス] TEXT(255),
    [POPサーバー] TEXT(255),
    [SMTPサーバー] TEXT(255),
    [ユーザー名] TEXT(255),
    [パスワード] TEXT(255),
    [POPポート] LONG,
    [SMTPポート] LONG,
    [分割番号] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([アカウントNo])
);

-- mail folders (per branch)
CREATE TABLE [メールフォルダ] (
    [フォルダID] COUNTER,
    [親フォルダID] LONG,
    [フォルダ名] TEXT(100),
    [フォルダ種別] SHORT,
    [表示順] LONG,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([フォルダID])
);

-- ids of messages already received (per branch; optional in this version)
CREATE TABLE [メッセージIDマスタ] (
    [ID] COUNTER,
    [アカウントNo] LONG,
    [メッセージID] TEXT(255),
    [受信日時] DATETIME,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);
CREATE INDEX [メッセージID] ON [メッセージIDマスタ] ([メッセージID]);

-- sorting rules of received mail (per branch)
CREATE TABLE [仕訳マスタ] (
    [ID] COUNTER,
    [条件項目] SHORT,
    [条件文字列] TEXT(255),
    [振分先フォルダID] LONG,
    [表示順] LONG,
    [有効] YESNO,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- junk-mail senders
CREATE TABLE [迷惑メールマスタ] (
    [ID] COUNTER,
    [メールアドレス] TEXT(255),
    [登録日時] DATETIME,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);

-- senders whose attachments are not downloaded
CREATE TABLE [DL禁止マスタ] (
    [ID] COUNTER,
    [メールアドレス] TEXT(255),
    [登録日時] DATETIME,
    CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])
);
