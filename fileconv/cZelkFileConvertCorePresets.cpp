// CSV output presets: each column's position translated through its name from the old field list
// of the preset's kind to the new one.
#include "fileconv/cZelkFileConvertCore.h"

#include "fileconv/CsvPresetQueries.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/FolderLock.h"
#include "platform/profile/FileEdits.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/cPrivateProfile.h"
#include "services/mShlwVB.h"

#include <QRegularExpression>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kProcedure = u"DoCsvOutput"_s;
const QString kSetCount = u"SetCount"_s;
const QString kFields = u"Fields"_s;
const QString kCount = u"Count"_s;
const QStringList kMergedSections = {u"Type"_s, u"Option"_s, u"Format"_s, u"Edition"_s};
const QStringList kExtensions = {u".set"_s, u".set1"_s, u".set2"_s, u".set3"_s, u".set4"_s};

// A whole number as the preset stores it (blanks around it allowed), within the 16 bits the
// application reads it into; none for anything else.
std::optional<qint32> wholeNumber(const QVariant& value) {
    static const QRegularExpression kWhole(u"^[+-]?[0-9]+$"_s);
    const QString text = vb::Trim(vb::Text(value));
    if (!kWhole.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < -32768 || number > 32767) return std::nullopt;
    return number;
}

cGroupItem* kindGroup(cGroupItems& groups, qint32 kind) {
    cGroupItemPtr group = groups.FindItem(0, QString::number(kind), 1);
    return group.get();
}

QString nameAt(cGroupItems& groups, qint32 kind, qint32 position) {
    cGroupItem* group = kindGroup(groups, kind);
    if (!group) return QString();
    const cSubItemPtr column = group->cSubItems().FindItem(3, position);
    return column ? column->Name() : QString();
}

std::optional<qint32> positionOf(cGroupItems& groups, qint32 kind, const QString& name) {
    cGroupItem* group = kindGroup(groups, kind);
    if (!group) return std::nullopt;
    const cSubItemPtr column = group->cSubItems().FindItem(1, name, 1);
    if (!column) return std::nullopt;
    return column->Index();
}

void addColumn(cGroupItem& group, const QString& name) {
    const qint32 position = group.cSubItems().Count();
    group.cSubItems().Add(QString(), name)->setIndex(position);
}

QString columnText(qint32 kind, const QString& name, qint32 value) {
    return u"("_s + QString::number(kind) + u"):"_s + name + u'(' + QString::number(value) + u')';
}

void keep(cSubItems& scratch, const QString& key, const QVariant& value) {
    if (scratch.FindItem(0, key, 1)) return;
    scratch.Add(key, QString())->setValue(value);
    Logger().DebugOut(u"仮グループに登録:"_s + key);
}

}  // namespace

// What one call of DoCsvOutput shares between its presets.
struct cZelkFileConvertCore::PresetRun {
    bool outside = false;
    cGroupItemsPtr oldGroups;
    cGroupItemsPtr newGroups;
};

QString cZelkFileConvertCore::BuildPropertySql() {
    return CsvPresetQueries::PropertySql();
}

void cZelkFileConvertCore::InitPropertySql() {
    propertySql_ = BuildPropertySql();
}

qint32 cZelkFileConvertCore::PresetKind(const QString& path) {
    const QString name = StripPath(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return -1;
    return qint32(kExtensions.indexOf(name.mid(dot).toLower()));
}

void cZelkFileConvertCore::LoadCsvFieldGroups(cGroupItemsPtr& oldGroups, cGroupItemsPtr& newGroups) {
    if (!oldGroups) oldGroups = std::make_shared<cGroupItems>();
    if (!newGroups) newGroups = std::make_shared<cGroupItems>();
    const QStringList& late = CsvPresetQueries::LateColumns();
    for (qint32 kind = 0; kind < CsvPresetQueries::kKinds; ++kind) {
        const QStringList names = oldDb_.QueryFieldNames(CsvPresetQueries::OldQuery(kind));
        cGroupItem& group = *oldGroups->Add(QString::number(kind), QString());
        for (const QString& name : names)
            if (kind != 0 || !late.contains(name)) addColumn(group, name);
        if (kind == 0)
            for (const QString& name : late) addColumn(group, name);
    }
    for (qint32 kind = 0; kind < CsvPresetQueries::kKinds; ++kind) {
        // An empty property query would read nothing: it must have been built for this core.
        const QString sql = CsvPresetQueries::NewQuery(kind, propertySql_);
        if (sql.isEmpty())
            throw vb::VbError(5, u"物件一覧のクエリが設定されていません"_s, u"cZelkFileConvertCore"_s);
        cGroupItem& group = *newGroups->Add(QString::number(kind), QString());
        for (const QString& name : newDb_.QueryFieldNames(sql)) addColumn(group, name);
    }
}

qint32 cZelkFileConvertCore::ConvertCsvFields(cGroupItem& fields, qint32 oldCount, qint32 kind,
                                              cGroupItems& oldGroups, cGroupItems& newGroups, bool meijin) {
    qint32 next = 1;
    qint32 result = 0;
    // Only the first oldCount field lines are columns of the preset; later ones are left over from a
    // longer layout and never take the place of a dropped column.
    qint32 read = 0;
    cSubItems scratch;
    for (const cSubItemPtr& entry : fields.cSubItems()) {
        const QString& key = entry->Key();
        if (key == u"All"_s) {
            keep(scratch, key, entry->Value());
            continue;
        }
        if (read >= oldCount) continue;
        ++read;
        const std::optional<qint32> value = wholeNumber(entry->Value());
        if (!value) {
            Logger().InfoOut(key + u'=' + vb::Text(entry->Value()) +
                             u" は位置の値ではないため除外しました"_s);
            continue;
        }
        QString name;
        qint32 newValue = *value;
        if (*value < 0) {
            Logger().DebugOut(u"空フィールド"_s);
        } else if (meijin && *value >= 300) {
            name = CsvPresetQueries::ImagePathName(*value);
            Logger().DebugOut(u"旧"_s + columnText(kind, name, *value));
        } else {
            name = nameAt(oldGroups, kind, *value);
            if (name.isEmpty()) continue;
            Logger().DebugOut(u"旧"_s + columnText(kind, name, *value));
            const std::optional<qint32> position = positionOf(newGroups, kind, name);
            if (!position) continue;
            newValue = *position;
        }
        result = next++;
        if (!name.isEmpty()) Logger().DebugOut(u"新"_s + columnText(kind, name, newValue));
        keep(scratch, u"Field"_s + QString::number(result), newValue);
    }
    fields.cSubItems().Clear();
    for (const cSubItemPtr& entry : scratch) {
        fields.cSubItems().Add(entry->Key(), QString())->setValue(entry->Value());
        Logger().DebugOut(u"元のグループに再セット:"_s + entry->Key());
    }
    return result;
}

bool cZelkFileConvertCore::insideKnownFolder(const QString& path) {
    // The old folder's presets, and those the system data file's mapping points into the program
    // folder, are the whole-tree run's: converting them here would translate them twice. A path that
    // reaches either folder another way (another letter case, a link) counts the same.
    for (const QString& folder : {oldApplicationPath_, ProgramFolder()}) {
        if (folder.isEmpty()) continue;
        if (utilities_->RegExpTest(path,
                                   cFileUtilities::EscapeRegExp(RemoveBackslash(folder)) + u"\\\\.*$"_s) ||
            fs::isWithin(path, folder))
            return true;
    }
    return false;
}

QString cZelkFileConvertCore::presetBackup(const QString& path) const {
    return AddBackslash(FindPathName(path, false)) + utilities_->VersionMark() + u'_' + StripPath(path);
}

void cZelkFileConvertCore::backUpPreset(const QString& path) {
    const QString backup = presetBackup(path);
    // The backup is the only copy of the unconverted preset: an earlier one is never replaced.
    if (fs::fileExists(backup)) {
        Logger().InfoOut(backup + u" は既にあるためバックアップしませんでした。"_s);
        return;
    }
    CopyFileOverwrite(path, backup, false);
    Logger().InfoOut(path + u" を "_s + backup + u" にバックアップしました。"_s);
}

// What a run leaves unconverted is named on the result page and keeps the run from ending as done.
void cZelkFileConvertCore::passOver(const QString& procedure, const QString& text) {
    Logger().WarnOut(label(procedure) + u' ' + text);
    Shortfalls().Add(text);
}

bool cZelkFileConvertCore::skipPreset(const PresetRun& run, const QString& source, const QString& target) {
    if (PresetKind(source) < 0) {
        Logger().InfoOut(source + u" はCSV出力設定ファイルの種類が不明なため処理しませんでした。"_s);
        return true;
    }
    // A preset converted in place carries the stamp; converting it again would translate positions
    // that are new already, so not even a forced run takes it.
    if (!run.outside) return CheckConvertTarget(source, target, forceOverride_, true);
    const bool stampedBefore = !copyEngine_.convertedInThisRun(target) && utilities_->HasVersionMark(target);
    const bool skipped = CheckConvertTarget(source, target, false, true);
    // Another run (this installation's earlier one, or one converting it elsewhere at the same moment)
    // converted the file outside both installations: the user is told it was left as it is.
    if (skipped && stampedBefore)
        ResultText().AppendLine(fs::displayPath(target) +
                                u" はコンバート済みのため、その場でのコンバートをしませんでした。"_s);
    return skipped;
}

bool cZelkFileConvertCore::convertPreset(const PresetRun& run, const QString& source, const QString& target) {
    cPrivateProfile& ini = *profile_;
    auto items = std::make_shared<cGroupItems>();
    utilities_->LoadSectionLines(kSetCount, items.get(), ini.GetSectionValuesAt(source, kSetCount));
    cGroupItem& setCount = *utilities_->GetOrAddSection(*items, kSetCount);
    qint32 oldCount = 0;
    if (const cSubItemPtr count = setCount.cSubItems().FindItem(0, kCount, 1)) {
        const std::optional<qint32> number = wholeNumber(count->Value());
        if (!number) {
            passOver(kProcedure,
                     fs::displayPath(source) + u" の Count が数値ではないため処理しませんでした。"_s);
            return false;
        }
        oldCount = *number;
    }
    if (run.outside) backUpPreset(source);
    const qint32 kind = PresetKind(source);
    const bool meijin = StripPath(source).toLower() == u"meijin.set"_s;
    // Read before anything is written: a preset converted where it lies is its own source.
    const QStringList oldFields = ini.GetSectionValuesAt(source, kFields);

    // A preset outside is replaced in the file a link leads to: replacing the link itself would cut
    // off whatever else reads the file through it.
    const QString written = run.outside ? fs::toWindows(fs::realPath(target)) : target;
    // The target is replaced once, its stamp included, so that no cut leaves translated positions
    // without the stamp that keeps a later run from translating them again; a failure leaves it as it was.
    profile::FileEdits::gatherWhole(written, [&] {
        utilities_->MergeSectionLines(kSetCount, items.get(), ini.GetSectionValuesAt(written, kSetCount));
        ini.SetSectionValuesAt(written, kSetCount, utilities_->GetSectionLines(kSetCount, items.get()));

        utilities_->LoadSectionLines(kFields, items.get(), oldFields);
        cGroupItem& fields = *utilities_->GetOrAddSection(*items, kFields);
        const qint32 newCount =
            ConvertCsvFields(fields, oldCount, kind, *run.oldGroups, *run.newGroups, meijin);
        if (newCount != oldCount)
            utilities_->WriteProfileString(written, kSetCount, kCount, QString::number(newCount));
        utilities_->MergeSectionLines(kFields, items.get(), ini.GetSectionValuesAt(written, kFields));
        ini.SetSectionValuesAt(written, kFields, utilities_->GetSectionLines(kFields, items.get()));

        for (const QString& section : kMergedSections)
            utilities_->CopyProfileSection(source, written, items.get(), section);
        stampConverted(written);
    });
    if (run.outside) {
        Logger().InfoOut(target + u" をその場でコンバートしました。"_s);
        // A file outside both installations was changed: the user is told which, and where its
        // original is kept.
        ResultText().AppendLine(fs::displayPath(target) + u" をその場でコンバートしました（元のファイル: "_s +
                                fs::displayPath(presetBackup(target)) + u"）"_s);
    }
    return true;
}

// Whether the preset a settings value names is converted where it lies; where not, says why.
bool cZelkFileConvertCore::convertsInPlace(const QString& path) {
    if (!fs::fileExists(path)) return false;
    if (insideKnownFolder(path)) {
        Logger().DebugOut(u"旧Ver.フォルダは別途処理します。"_s);
        return false;
    }
    if (PresetKind(path) < 0) {
        Logger().InfoOut(path + u" はCSV出力設定ファイルではないため処理しませんでした。"_s);
        return false;
    }
    // Another old installation (the original of a copy being converted, say) is never written.
    const QString installation = oldInstallation_.Enclosing(path);
    if (!installation.isEmpty()) {
        passOver(kProcedure, fs::displayPath(path) + u" は旧バージョンのフォルダ "_s +
                                 fs::displayPath(installation) +
                                 u" の中にあるため、その場でのコンバートをしませんでした。"_s);
        return false;
    }
    return true;
}

ProcedureResult cZelkFileConvertCore::DoCsvOutput(const QString& path) {
    // A preset the system data file names does not stop the sequence: its failure is a shortfall of
    // the run, named.
    const auto presetFailed = [&](long) {
        if (!path.isEmpty()) Shortfalls().Add(fs::displayPath(path) + u" をコンバートできませんでした。"_s);
    };
    return runProcedure(
        kProcedure, [&] { return convertPresets(path); }, presetFailed);
}

cZelkFileConvertCore::Exit cZelkFileConvertCore::convertPresets(const QString& path) {
    beginSecondary(u"コンバート中 → CSV出力設定ファイル"_s);
    PresetRun run;
    cSubItemsPtr files;
    if (path.isEmpty()) {
        cGroupItemsPtr list;
        files = GetMatchFiles(oldFolderPattern() + u"\\\\(?:b_|t_)?(.*?\\.set\\d{0,})$"_s, list);
    } else {
        if (!convertsInPlace(path)) return Exit::NothingToDo;
        run.outside = true;
        files = std::make_shared<cSubItems>();
        files->Add(QString(), path);
    }
    if (!files || files->Count() == 0) return Exit::NothingToDo;
    LoadCsvFieldGroups(run.oldGroups, run.newGroups);
    // Another run converting the same preset at this moment waits from its stamp check to its
    // replacement, so that it finds the stamp this one writes instead of translating it again.
    std::optional<fs::FolderLock> held;
    if (run.outside) {
        const QString folder = FindPathName(fs::toWindows(fs::realPath(path)), false);
        held.emplace(folder, [&] {
            Logger().InfoOut(folder +
                             u" のCSV出力設定ファイルを別のコンバートが処理中のため、終わるまで待ちます。"_s);
        });
    }

    ConversionSteps steps;
    if (run.outside) steps.target = [](const cSubItem& entry) { return entry.Name(); };
    steps.skip = [&](const QString& source, const QString& target) {
        return skipPreset(run, source, target);
    };
    steps.convert = [&](const QString& source, const QString& target) {
        return convertPreset(run, source, target) ? Converted::Target : Converted::PassedOver;
    };
    return convertFiles(kProcedure, *files, true, steps);
}
