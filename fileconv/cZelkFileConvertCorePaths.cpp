// Paths in settings values that point into an old installation, moved to the program folder; and the
// renumbering of a layout's column order.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/profile/TrustedReads.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "services/mShlwVB.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The name of an installation folder of either product line ("c_harbel2000a", "b_harbel2000x_svr",
// "c6", "c6bn", "t6bn_2"). It must be the whole name: "c2data" is no installation folder.
const QString kFolderName =
    QStringLiteral(R"((?:(?:c_|b_|t_)harbel2000[a-z](?:_svr)?|(?:c|b|t)\d{1,}(?:bn_?\d{0,})?)(?=\\|$))");
// Group 1: what lies before the installation folder; group 2: the folder's name.
const QString kInstallationFolder = QStringLiteral(R"((.+?)\\()") + kFolderName + QLatin1Char(')');
// Every place in a value where an installation folder could begin (not at its very start: something
// must lie before the folder).
const QString kCandidate = QStringLiteral(R"(\\)") + kFolderName;

bool isNetworkPath(const QString& path) {
    return path.startsWith(QStringLiteral("\\\\"));
}

// A literal part of a replacement text: "$" would be read as a reference.
QString literal(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('$'), QStringLiteral("$$"));
}

// The value names the folder: the folder's path, in any case, followed by the end, a backslash or the
// ";" of a list of paths.
bool namesFolder(const QString& value, const QString& folder) {
    for (qsizetype at = value.indexOf(folder, 0, Qt::CaseInsensitive); at >= 0;
         at = value.indexOf(folder, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + folder.size();
        if (end == value.size() || value.at(end) == QLatin1Char('\\') || value.at(end) == QLatin1Char(';'))
            return true;
    }
    return false;
}

// A settings value as logged and as shown.
using NamedValue = std::pair<QString, QString>;

// The values that still name one old installation, under a line naming it.
void listValues(const QString& label, const QString& installation, const QList<NamedValue>& values) {
    if (values.isEmpty()) return;
    const QString head =
        QStringLiteral("次の設定は旧バージョンのフォルダ ") + fs::displayPath(installation) +
        QStringLiteral(" を指したままです。旧バージョンのフォルダを削除する前に確認してください。");
    Logger().InfoOut(label + QLatin1Char(' ') + head);
    ResultText().AppendLine(head);
    for (const NamedValue& value : values) Logger().InfoOut(value.first);
    for (const NamedValue& value : values) ResultText().AppendLine(QStringLiteral("  ") + value.second);
}

}  // namespace

QString cZelkFileConvertCore::programFolderName() const {
    return StripPath(RemoveBackslash(ProgramFolder()));
}

QStringList cZelkFileConvertCore::oldFolderSpellings() const {
    if (oldSpellings_.first != oldApplicationPath_ || oldSpellings_.second.isEmpty()) {
        const QString old = RemoveBackslash(oldApplicationPath_);
        QStringList spellings = {old};
        const QString real = old.isEmpty() ? QString() : fs::realPath(old);
        if (!real.isEmpty()) {
            const QString windows = RemoveBackslash(fs::toWindows(real));
            if (windows.compare(old, Qt::CaseInsensitive) != 0) spellings << windows;
        }
        oldSpellings_ = {oldApplicationPath_, spellings};
    }
    return oldSpellings_.second;
}

// What follows the actual old installation folder when the value begins with it (in any case, as
// chosen or as its real path), up to a backslash or the end; a null text when it does not.
QString cZelkFileConvertCore::belowOldInstallation(const QString& path) const {
    for (const QString& old : oldFolderSpellings()) {
        if (old.isEmpty() || !path.startsWith(old, Qt::CaseInsensitive)) continue;
        const QString rest = path.mid(old.size());
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('\\'))) continue;
        return rest.isNull() ? QStringLiteral("") : rest;
    }
    return QString();
}

// How many places of the value could be the installation folder followed by what the tail wants.
qint32 cZelkFileConvertCore::installationCandidates(const QString& path, const QString& tail) {
    regExp_.setGlobal(true);
    regExp_.setIgnoreCase(true);
    regExp_.setPattern(kCandidate + QStringLiteral("(?=") + tail + QLatin1Char(')'));
    const rx::MatchCollection matches = regExp_.Execute(path);
    qint32 count = 0;
    for (int i = 0; i < matches.Count(); ++i)
        if (matches.Item(i).FirstIndex() > 0) ++count;
    return count;
}

// A value naming more than one folder that could be the old installation is left as it is: guessing
// would point it somewhere that may not exist.
bool cZelkFileConvertCore::ambiguousInstallation(const QString& procedure, const QString& path,
                                                 const QString& tail) {
    if (installationCandidates(path, tail) <= 1) return false;
    Logger().InfoOut(procedure +
                     QStringLiteral(": 旧バージョンのフォルダを特定できないため変更しませんでした ") + path);
    return true;
}

// A list of paths (separated by ";") that begins inside the old installation: mapped path by path, so
// that no part of it is left pointing there.
bool cZelkFileConvertCore::isPathList(const QString& path) const {
    return path.contains(QLatin1Char(';')) && !belowOldInstallation(path).isNull();
}

QString cZelkFileConvertCore::mapEachPath(const QString& list,
                                          const std::function<QString(const QString&)>& map) {
    QStringList parts = list.split(QLatin1Char(';'));
    for (QString& part : parts) part = map(part);
    return parts.join(QLatin1Char(';'));
}

QString cZelkFileConvertCore::TestReplacementDefaultPath(const QString& path) {
    Logger().DebugOut(QStringLiteral("TestReplacementDefaultPath.OldPath=") + path);
    if (isPathList(path))
        return mapEachPath(path, [this](const QString& part) { return TestReplacementDefaultPath(part); });
    QString mapped;
    const QString below = belowOldInstallation(path);
    if (!below.isNull()) {
        mapped = RemoveBackslash(ProgramFolder()) + below;
    } else {
        regExp_.setGlobal(false);
        regExp_.setIgnoreCase(true);
        regExp_.setPattern(kInstallationFolder);
        if (!regExp_.Test(path)) return path;
        if (ambiguousInstallation(QStringLiteral("TestReplacementDefaultPath"), path,
                                  QStringLiteral(R"(\\|$)")))
            return path;
        const QString replacement = isNetworkPath(path)
                                        ? QStringLiteral("$1\\") + literal(programFolderName())
                                        : literal(RemoveBackslash(ProgramFolder()));
        regExp_.setGlobal(false);
        regExp_.setIgnoreCase(true);
        regExp_.setPattern(kInstallationFolder);
        mapped = regExp_.Replace(path, replacement);
    }
    Logger().DebugOut(QStringLiteral("TestReplacementDefaultPath.NewPath=") + mapped);
    return mapped;
}

QString cZelkFileConvertCore::ReplacementDefaultPath(const QString& path, const QString& tail) {
    Logger().DebugOut(QStringLiteral("ReplacementDefaultPath.OldPath=") + path);
    if (isPathList(path))
        return mapEachPath(path, [&](const QString& part) { return ReplacementDefaultPath(part, tail); });
    QString mapped;
    const QString below = belowOldInstallation(path);
    if (!below.isNull()) {
        regExp_.setGlobal(false);
        regExp_.setIgnoreCase(true);
        regExp_.setPattern(QLatin1Char('^') + tail);
        const rx::MatchCollection matches = regExp_.Execute(below);
        if (matches.Count() == 0) return path;
        mapped = AddBackslash(ProgramFolder()) + matches.Item(0).SubMatches().value(0);
    } else {
        regExp_.setGlobal(false);
        regExp_.setIgnoreCase(true);
        regExp_.setPattern(kInstallationFolder + tail);
        if (!regExp_.Test(path)) return path;
        if (ambiguousInstallation(QStringLiteral("ReplacementDefaultPath"), path, tail)) return path;
        const QString replacement =
            isNetworkPath(path)
                ? QStringLiteral("$1\\") + literal(programFolderName()) + QStringLiteral("\\$3")
                : literal(AddBackslash(ProgramFolder())) + QStringLiteral("$3");
        regExp_.setGlobal(false);
        regExp_.setIgnoreCase(true);
        regExp_.setPattern(kInstallationFolder + tail);
        mapped = regExp_.Replace(path, replacement);
    }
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
        qint32 order = 0;
        try {
            order = vb::CLng(entry->Value());
        } catch (const vb::VbError&) {
            unreadableOrder_ = UnreadableOrder{group.Key(), key, vb::Text(entry->Value())};
            throw;
        }
        taken.Add(key, QString())->setOrder(order);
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

QString cZelkFileConvertCore::namedOldInstallation(const QString& value) const {
    const QString old = RemoveBackslash(oldApplicationPath_);
    for (const QString& spelling : oldFolderSpellings())
        if (namesFolder(value, spelling)) return old;
    // Every rooted path holds a backslash; most values of a settings file hold none.
    if (!value.contains(QLatin1Char('\\'))) return QString();
    // A copy's settings may name its original, which stays in use and is removed later all the same.
    static const QRegularExpression kRooted(QStringLiteral(R"(^(?:[A-Za-z]:\\|\\\\))"));
    for (const QString& part : value.split(QLatin1Char(';'))) {
        if (!kRooted.match(part).hasMatch()) continue;
        const QString installation = oldInstallation_.EnclosingNamed(part);
        if (installation.isEmpty()) continue;
        return fs::isWithin(installation, old) ? old : installation;
    }
    return QString();
}

// Values of the settings written into the new installation that still name the old installation's
// folder (or another old installation): nothing maps them, so they stay, and the office learns which
// they are before it removes the old installation.
void cZelkFileConvertCore::reportOldFolderValues(const QString& procedure) {
    const QString old = RemoveBackslash(oldApplicationPath_);
    if (old.isEmpty() || !processedTargetFiles_) return;
    // By installation, the old folder first.
    QList<std::pair<QString, QList<NamedValue>>> named = {{old, {}}};
    // Each file is read once for all its sections: only this run writes the files it converted, and the
    // file layer's own changes end the trust.
    const profile::TrustedReads trusted;
    for (const cGroupItemPtr& folder : *processedTargetFiles_) {
        for (const cSubItemPtr& file : folder->cSubItems()) {
            const QString& path = file->Name();
            if (!path.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive) || !fs::fileExists(path))
                continue;
            for (const QString& section : profile::getSectionNames(path)) {
                for (const QString& line : profile::getSection(path, section)) {
                    const qsizetype equals = line.indexOf(QLatin1Char('='));
                    if (line.startsWith(QLatin1Char(';')) || equals < 0) continue;
                    const QString value = line.mid(equals + 1);
                    const QString installation = namedOldInstallation(value);
                    if (installation.isEmpty()) continue;
                    auto group = std::find_if(named.begin(), named.end(),
                                              [&](const auto& entry) { return entry.first == installation; });
                    if (group == named.end()) group = named.insert(named.end(), {installation, {}});
                    const QString where =
                        QStringLiteral(" [") + section + QStringLiteral("] ") + line.left(equals + 1);
                    group->second.append(
                        {path + where + value, fs::displayPath(path) + where + fs::displayText(value)});
                }
            }
        }
    }
    for (const auto& [installation, values] : named) listValues(label(procedure), installation, values);
}
