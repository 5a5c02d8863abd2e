// Paths in settings values that point into an old installation, moved to the program folder; and the
// renumbering of a layout's column order.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/vb/Conversion.h"
#include "services/ProgramFolder.h"
#include "services/cLogger2.h"
#include "services/mShlwVB.h"

namespace {

// Group 1: what lies before the installation folder; group 2: the folder of either product line
// ("c_harbel2000a", "b_harbel2000x_svr", "c6", "c6bn", "t6bn_2").
const QString kInstallationFolder =
    QStringLiteral(R"((.+?)\\((?:(?:c_|b_|t_)harbel2000[a-z](?:_svr)?|(?:c|b|t)\d{1,}(?:bn_?\d{0,})?)))");

bool isNetworkPath(const QString& path) {
    return path.startsWith(QStringLiteral("\\\\"));
}

// A literal part of a replacement text: "$" would be read as a reference.
QString literal(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('$'), QStringLiteral("$$"));
}

}  // namespace

QString cZelkFileConvertCore::programFolderName() const {
    return StripPath(RemoveBackslash(ProgramFolder()));
}

QString cZelkFileConvertCore::TestReplacementDefaultPath(const QString& path) {
    Logger().DebugOut(QStringLiteral("TestReplacementDefaultPath.OldPath=") + path);
    regExp_.setGlobal(true);
    regExp_.setIgnoreCase(true);
    regExp_.setPattern(kInstallationFolder);
    if (!regExp_.Test(path)) return path;
    const QString replacement = isNetworkPath(path) ? QStringLiteral("$1\\") + literal(programFolderName())
                                                    : literal(RemoveBackslash(ProgramFolder()));
    const QString mapped = regExp_.Replace(path, replacement);
    Logger().DebugOut(QStringLiteral("TestReplacementDefaultPath.NewPath=") + mapped);
    return mapped;
}

QString cZelkFileConvertCore::ReplacementDefaultPath(const QString& path, const QString& tail) {
    Logger().DebugOut(QStringLiteral("ReplacementDefaultPath.OldPath=") + path);
    regExp_.setGlobal(true);
    regExp_.setIgnoreCase(true);
    regExp_.setPattern(kInstallationFolder + tail);
    if (!regExp_.Test(path)) return path;
    const QString replacement =
        isNetworkPath(path) ? QStringLiteral("$1\\") + literal(programFolderName()) + QStringLiteral("\\$3")
                            : literal(AddBackslash(ProgramFolder())) + QStringLiteral("$3");
    const QString mapped = regExp_.Replace(path, replacement);
    Logger().DebugOut(QStringLiteral("ReplacementDefaultPath.NewPath=") + mapped);
    return mapped;
}

void cZelkFileConvertCore::RenumberColumnOrder(cGroupItem& group, qint16 mode) {
    cGroupItem scratch;
    cSubItems& taken = scratch.cSubItems();
    for (const cSubItemPtr& entry : group.cSubItems()) {
        const QString& key = entry->Key();
        if (key == QStringLiteral("FrozenCol") || key == QStringLiteral("RowHeight")) continue;
        const bool alignKey = key.endsWith(QStringLiteral("Align"));
        const bool take = mode == 1 ? !key.isEmpty() && !alignKey : alignKey;
        if (!take) continue;
        taken.Add(key, QString())->setOrder(vb::CLng(entry->Value()));
    }
    if (taken.Count() == 0) return;
    taken.Replace(1);
    taken.Relocate(1);
    qint32 n = 0;
    for (const cSubItemPtr& entry : taken) {
        ++n;
        if (const cSubItemPtr target = group.cSubItems().FindItem(0, entry->Key(), 1)) target->setValue(n);
    }
}
