/*
 * Answers what a snapshot should blank, leave out or rename. The masks are plain lists that
 * defaults() fills or a caller sets up; a query walks its list and stops at the first match, while
 * renaming applies the whole list. Ignored files and INI keys share one wildcard rule,
 * fileMatches.
 */
#include "tools/snapshot/SnapshotMasks.h"

namespace {

bool tableMatches(const QString& masked, const QString& table) {
    // With the mask 棟マスタ, the tables 棟マスタ and 棟マスタ012 match, but 棟マスタ0123 and 棟マスタA do not.
    if (!table.startsWith(masked, Qt::CaseInsensitive)) return false;
    const QStringView rest = QStringView(table).mid(masked.size());
    if (rest.size() > 3) return false;
    // Compares with the ASCII digits, as QChar::isDigit would also accept full-width ones.
    for (const QChar c : rest)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

SnapshotMasks SnapshotMasks::defaults() {
    // iniKeys stays empty, so no INI key is masked by default.
    SnapshotMasks masks;
    masks.columns = {{QStringLiteral("T_取扱物件"), QStringLiteral("編集日")},
                     {QStringLiteral("T_不要物件"), QStringLiteral("編集日")},
                     {QStringLiteral("棟マスタ"), QStringLiteral("更新日時")},
                     {QStringLiteral("MSysJetDatabase"), QStringLiteral("value")}};
    masks.ignoredFiles = {QStringLiteral("conv????????.log"), QStringLiteral("logger.log")};
    masks.renames = {{QRegularExpression(QStringLiteral("CNV_\\d{17}")), QStringLiteral("CNV_*")}};
    return masks;
}

bool SnapshotMasks::masksColumn(const QString& table, const QString& column) const {
    for (const Column& masked : columns)
        if (masked.column.compare(column, Qt::CaseInsensitive) == 0 && tableMatches(masked.table, table))
            return true;
    return false;
}

bool SnapshotMasks::masksIniKey(const QString& relativePath, const QString& section,
                                const QString& key) const {
    for (const IniKey& masked : iniKeys)
        if (masked.section.compare(section, Qt::CaseInsensitive) == 0 &&
            masked.key.compare(key, Qt::CaseInsensitive) == 0 && fileMatches(masked.file, relativePath))
            return true;
    return false;
}

bool SnapshotMasks::ignoresFile(const QString& relativePath) const {
    for (const QString& wildcard : ignoredFiles)
        if (fileMatches(wildcard, relativePath)) return true;
    return false;
}

QString SnapshotMasks::renamed(const QString& relativePath) const {
    QString path = relativePath;
    // Runs in list order, each pattern seeing the result of the one before. A pattern is not
    // anchored, so it also matches in folder names and in mid-name.
    for (const Rename& rename : renames) path.replace(rename.pattern, rename.replacement);
    return path;
}

bool SnapshotMasks::fileMatches(const QString& wildcard, const QString& relativePath) {
    // Without a "/" in the path lastIndexOf gives -1, and mid(0) keeps it whole.
    const QString subject =
        wildcard.contains(u'/') ? relativePath : relativePath.mid(relativePath.lastIndexOf(u'/') + 1);
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(wildcard),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(subject).hasMatch();
}
