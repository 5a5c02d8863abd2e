/*
 * Builds and throws the engine's errors. The raise functions pair a Jet number with its Japanese
 * text from one table and throw it as a VbError carrying the caller's source. raiseSqlite sits on
 * top of them: it reads the failing handle's state, picks the Jet number by SQLite's result code
 * and, for the general error code, by the message text. None of the raise functions returns, so
 * callers need no code after them.
 */
#include "platform/jet/EngineError.h"

#include "platform/vb/VbError.h"

#include <sqlite3.h>

#include <QHash>

namespace jet::error {

QString description(long number, const QString& name) {
    static const QHash<long, QString> texts = {
        {Overflow, QStringLiteral("オーバーフローしました。")},
        {UpdateWithoutAddNew,
         QStringLiteral("AddNew または Edit を実行せずに Update または CancelUpdate が実行されました。")},
        {NoCurrentRecord, QStringLiteral("カレント レコードがありません。")},
        {DuplicateKey, QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているので、"
                                      "変更は反映されませんでした。")},
        {FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。")},
        {DiskFull, QStringLiteral("ディスクの空き領域が不足しています。")},
        {DiskError, QStringLiteral("ディスクまたはネットワークのエラーです。")},
        {ReadOnly, QStringLiteral("データベースまたはオブジェクトが読み取り専用なので、更新できません。")},
        {NotValidPassword, QStringLiteral("パスワードが正しくありません。")},
        {NullInIndex, QStringLiteral("インデックスまたは主キーには Null 値を入力できません。")},
        {TooFewParameters, QStringLiteral("パラメータが少なすぎます。'%1' を確認してください。")},
        {SelectNotExecutable, QStringLiteral("選択クエリは実行できません。")},
        {SyntaxError, QStringLiteral("クエリ式の構文エラーです。")},
        {TableNotFound, QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。")},
        {CharactersAfterEnd, QStringLiteral("SQL ステートメントの後に文字が見つかりました。")},
        {PrimaryKeyExists, QStringLiteral("主キーは既に存在します。")},
        {TableExists, QStringLiteral("テーブル '%1' は既に存在します。")},
        {FieldExists, QStringLiteral("同じフィールド '%1' を複数回定義することはできません。")},
        {FieldTooSmall, QStringLiteral("フィールドが小さすぎて、追加しようとしたデータを入力できません。")},
        {FieldNotUpdatable, QStringLiteral("フィールド '%1' は更新できません。")},
        {RecordDeleted, QStringLiteral("レコードは削除されています。")},
        {DatabaseExists, QStringLiteral("データベース '%1' は既に存在します。")},
        {InvalidOperation, QStringLiteral("無効な操作です。")},
        {Locked, QStringLiteral("ほかのユーザーがロックしているため、更新できませんでした。")},
        {NotInCollection, QStringLiteral("この名前 '%1' に対応する項目がコレクションに見つかりません。")},
        {PropertyNotFound, QStringLiteral("プロパティ '%1' が見つかりません。")},
        {FieldRequired, QStringLiteral("フィールド '%1' には値が必要です。")},
        {ZeroLengthNotAllowed, QStringLiteral("フィールド '%1' には長さ 0 の文字列は入力できません。")},
        {UnrecognizedFormat, QStringLiteral("データベースの形式 '%1' を認識できません。")},
        {AlreadyInCollection, QStringLiteral("'%1' は既にコレクションにあるため、追加できません。")},
        {ObjectClosed, QStringLiteral("オブジェクトが無効か、既に設定されていません。")},
        {ConversionError, QStringLiteral("データ型変換エラーです。")},
    };
    auto it = texts.constFind(number);
    // Numbers without an entry, such as ReservedError, get this general text, so an unknown number
    // still yields a usable error.
    if (it == texts.constEnd()) return QStringLiteral("データベース エンジンでエラーが発生しました。");
    // Only texts with a place for the name go through arg, because Qt warns when there is no
    // placeholder to fill. TableExists with the name T1 puts T1 between the quotes; for DiskFull a
    // name is ignored.
    return it->contains(QLatin1String("%1")) ? it->arg(name) : *it;
}

void raise(long number, const QString& source, const QString& name) {
    throw vb::VbError(number, description(number, name), source);
}

// The file name is added in full-width parentheses behind the standard text, which has no
// placeholder of its own. Without a file name the plain text is used.
void raiseReadOnly(const QString& source, const QString& file) {
    if (file.isEmpty()) raise(ReadOnly, source);
    throw vb::VbError(ReadOnly, description(ReadOnly) + u'（' + file + u'）', source);
}

namespace {

// The name SQLite puts after "no such table: " and the like; SQLite's message holds no row value
// there, but only the name is taken over.
QString nameAfter(const QString& message, const QString& prefix) {
    int at = message.indexOf(prefix);
    if (at < 0) return QString();
    QString name = message.mid(at + prefix.size()).trimmed();
    // Drops the schema prefix, so "main.T1" is reported as T1, the name without SQLite's
    // qualifier.
    if (name.startsWith(QLatin1String("main."))) name = name.mid(5);
    return name;
}

}  // namespace

// Call this right after the failing call, before the handle is used again: SQLite keeps only the
// latest error per handle. Without a handle there is no message, and rc alone decides.
void raiseSqlite(sqlite3* db, int rc, const QString& source) {
    // The extended code is asked from the handle because rc may hold only the primary code, which
    // cannot tell a duplicate key from a missing value.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    // The low byte is the primary code, so plain and extended codes reach the same case:
    // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT. The cases need
    // no break, as each one ends in a call that throws.
    switch (rc & 0xff) {
        case SQLITE_CONSTRAINT:
            if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
                raise(DuplicateKey, source);
            }
            if (extended == SQLITE_CONSTRAINT_NOTNULL) raise(FieldRequired, source);
            raise(ReservedError, source);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            raise(Locked, source);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            raise(UnrecognizedFormat, source);
        case SQLITE_READONLY:
            // SQLite gives an empty file name for a temporary or in-memory database, and the error
            // then names no file.
            raiseReadOnly(source, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
        case SQLITE_FULL:
            raise(DiskFull, source);
        case SQLITE_IOERR:
            raise(DiskError, source);
        case SQLITE_ERROR:
            // SQLITE_ERROR covers many causes that the code does not tell apart, so the English
            // message decides. Anything not recognised here ends as ReservedError.
            if (message.startsWith(QLatin1String("no such table"))) {
                raise(TableNotFound, source, nameAfter(message, QStringLiteral("no such table: ")));
            }
            if (message.startsWith(QLatin1String("no such column"))) {
                // Jet takes an unknown name in a query for a parameter without a value, hence this
                // number: "no such column: C3" becomes 3061 naming C3.
                raise(TooFewParameters, source, nameAfter(message, QStringLiteral("no such column: ")));
            }
            if (message.contains(QLatin1String("already exists"))) raise(TableExists, source);
            if (message.contains(QLatin1String("syntax error")) ||
                message.contains(QLatin1String("incomplete input"))) {
                raise(SyntaxError, source);
            }
            raise(ReservedError, source);
        default:
            raise(ReservedError, source);
    }
}

}  // namespace jet::error
