/*
 * Builds the runtime's errors and throws them: raise() looks up the standard text for a number and
 * puts both into a VbError. Code that has its own description can construct the exception
 * directly.
 */
#include "platform/vb/VbError.h"

#include <QHash>

namespace vb {

VbError::VbError(long number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
    // Formatted from the members because the parameters have been moved from; stored so that
    // what() can return a pointer without allocating.
    what_ = QStringLiteral("%1: %2").arg(number_).arg(description_).toUtf8();
}

QString standardDescription(long number) {
    static const QHash<long, QString> texts = {
        {5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。")},
        {6, QStringLiteral("オーバーフローしました。")},
        {9, QStringLiteral("インデックスが有効範囲にありません。")},
        {13, QStringLiteral("型が一致しません。")},
        {17, QStringLiteral("要求された操作は実行できません。")},
        {53, QStringLiteral("ファイルが見つかりません。")},
        {57, QStringLiteral("デバイス I/O エラーです。")},
        {58, QStringLiteral("既に同名のファイルが存在しています。")},
        {61, QStringLiteral("ディスクの空き容量が不足しています。")},
        {62, QStringLiteral("ファイルにこれ以上データがありません。")},
        {70, QStringLiteral("書き込みできません。")},
        {75, QStringLiteral("パス名が無効です。")},
        {76, QStringLiteral("パスが見つかりません。")},
        {457, QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。")},
        {5017, QStringLiteral("正規表現の構文エラーです。")},
    };
    // A number without an entry gets this general text, never an empty one.
    return texts.value(number, QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。"));
}

void raise(long number, const QString& source) {
    throw VbError(number, standardDescription(number), source);
}

}  // namespace vb
