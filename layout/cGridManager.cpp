#include "layout/cGridManager.h"

#include "layout/GridDefaultValidity.h"
#include "platform/profile/FileEdits.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/cLogger2.h"
#include "services/cPrivateProfile.h"
#include "services/cStopWatch.h"
#include "services/mShlwVB.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Their validity entries are never read and always written as 1: every list shows them.
const QString kAlwaysShown[] = {u"物件番号"_s, u"物件分類"_s};

bool isAlwaysShown(const QString& key) {
    return key == kAlwaysShown[0] || key == kAlwaysShown[1];
}

// Orders that the file does not give follow every ordered column, in collection order.
constexpr qint32 kUnorderedBase = 256;
// A validity value the file does not hold.
constexpr qint32 kNoValue = -2;

const QString kColumnSections[] = {u"-Valid"_s, u"-ValidAll"_s, u"-Order"_s, u"-Align"_s, u"-Width"_s};

qint32 readInt(cPrivateProfile& ini, const QString& section, const QString& key, qint32 defaultValue) {
    ini.setSectionName(section);
    ini.setKeyName(key);
    ini.setDefault(defaultValue);
    return ini.GetInteger();
}

// A column the defaults do not offer stays so; in the list of one class a file's -1 changes nothing.
qint32 mergeValid(qint32 current, qint32 fromFile) {
    if (fromFile <= kNoValue) return current;
    if (fromFile == -1) return current < 0 ? -1 : current;
    return current == -1 ? current : fromFile;
}

// In the list of all classes a file's -1 makes an offered column offered but not shown.
qint32 mergeValidAll(qint32 current, qint32 fromFile) {
    if (fromFile <= kNoValue) return current;
    if (fromFile == -1) return current < 0 ? -1 : 0;
    return current == -1 ? current : fromFile;
}

// "key=value" as QString::number writes the value, made in one allocation: every layout saved writes
// five sections of all its columns.
QString columnLine(const QString& key, qint32 value) {
    char16_t digits[12];
    char16_t* const end = std::end(digits);
    char16_t* first = end;
    quint32 rest = value < 0 ? 0u - quint32(value) : quint32(value);
    do {
        *--first = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0) *--first = u'-';
    QString line(key.size() + 1 + (end - first), Qt::Uninitialized);
    QChar* out = std::copy(key.cbegin(), key.cend(), line.data());
    *out++ = u'=';
    std::copy(first, end, out);
    return line;
}

void logElapsed(cStopWatch& watch, const QString& label, const QString& unit) {
    watch.Stoped();
    Logger().DebugOut(label + QString::number(watch.ElapsedMilliseconds()) + unit);
}

}  // namespace

cGridGroups& cGridManager::Groups() {
    if (!groups_) groups_ = std::make_shared<cGridGroups>();
    return *groups_;
}

cGridGroupPtr cGridManager::findGroup(const QString& Key) {
    return Groups().Find(Key, 1);
}

QString cGridManager::layoutFile(const QString& filePath, const QString& Key) const {
    return AddBackslash(filePath.isEmpty() ? gridFileDirectory_ : filePath) + Key;
}

QString cGridManager::BuildKey(const QString& symbol, qint32 Syubetu, const QString& unique) {
    if (!gridFileBase_.contains(u'.')) vb::raise(5, u"cGridManager"_s);
    QString key = unique.isEmpty() ? uniqueName_ : unique;
    key += VBRemoveExtension(gridFileBase_) + symbol;
    if (Syubetu >= 0) key += QString::number(Syubetu);
    key += FindExtension(gridFileBase_, true);
    lastBuildKey_ = key;
    return key;
}

QString cGridManager::GetValidColumns(const QString& Key, bool ClassAll) {
    return GetColumns(Key, ClassAll, false);
}

QString cGridManager::GetColumns(const QString& Key, bool ClassAll, bool IncludeHidden) {
    const cGridGroupPtr group = findGroup(Key);
    return group ? group->Columns().GetColumns(ClassAll, IncludeHidden) : QString();
}

void cGridManager::IncludeHiddenSortColumns(const QString& Key, bool ClassAll, const QString& SortParts,
                                            const QString& HelpParts) {
    if (SortParts.isEmpty()) return;
    const cGridGroupPtr group = findGroup(Key);
    if (!group) return;
    cGridColumns& columns = group->Columns();
    columns.ResetHidden();
    for (const QString& part : vb::Split(SortParts, u","_s) + vb::Split(HelpParts, u","_s)) {
        if (part.isEmpty()) continue;
        if (const cGridColumnPtr column = columns.Find(part, 1))
            column->setHidden(column->setting(ClassAll) == 0);
    }
}

QString cGridManager::CheckFixSortParts(const QString& Key, qint32 /*Syubetu*/, const QString& SortParts) {
    if (SortParts.isEmpty()) return SortParts;
    const cGridGroupPtr group = findGroup(Key);
    if (!group) return SortParts;
    QStringList usable;
    for (const QString& part : vb::Split(SortParts, u","_s)) {
        if (part.isEmpty()) continue;
        const cGridColumnPtr column = group->Columns().Find(part, 1);
        if (column && column->ValidAll() >= 0) usable.append(part);
    }
    return usable.join(u',');
}

void cGridManager::Readfile(const QString& Key, const QString& SectionBase, qint32 Syubetu, bool Force,
                            bool UserMode, const QString& filePath) {
    cStopWatch watch;
    watch.StartNew();
    cGridGroupPtr group = findGroup(Key);
    const bool isNew = !group;
    if (isNew) group = Groups().Add(Key);
    if (Force || isNew) {
        if (Syubetu >= 0) applyDefaults(group->Columns(), Syubetu, UserMode);
        group->setAction(0);
        readLayoutFile(*group, layoutFile(filePath, Key), SectionBase);
    }
    group->Columns().RebuildOrder();
    logElapsed(watch, u"cGridManager.ReadFile:"_s, u"ms"_s);
}

void cGridManager::applyDefaults(cGridColumns& columns, qint32 Syubetu, bool UserMode) const {
    if (masterNameHasEquals_) {
        // Such a name is cut at its "=" when read back from a line: the lines decide, as they always did.
        ApplyColumnValues(kValid, columns, DefaultValidity(Syubetu, false, UserMode));
        ApplyColumnValues(kValidAll, columns, DefaultValidity(Syubetu, true, UserMode));
        return;
    }
    // Both settings of each master column at once, without making lines of them and parsing them back:
    // every layout read starts here.
    QHash<QString, cGridColumnPtr> byName = columnsByName(columns);
    for (qsizetype i = 0; i < masterColumns_.size(); ++i) {
        const QString& name = masterColumns_.at(i);
        cGridColumnPtr& column = byName[masterColumnNames_.at(i)];
        if (!column) column = columns.Add(name, QString());
        column->setValid(defaultValue(name, Syubetu, false, UserMode));
        column->setValidAll(defaultValue(name, Syubetu, true, UserMode));
    }
}

qint32 cGridManager::defaultValue(const QString& name, qint32 kind, bool ClassAll, bool UserMode) const {
    const qint32 value = GridDefaultValidity::Default(name, kind, ClassAll);
    return UserMode ? RestrictUserModeColumn(name, value) : value;
}

// The first column of a name is the one found, as Find finds it.
QHash<QString, cGridColumnPtr> cGridManager::columnsByName(const cGridColumns& columns) {
    QHash<QString, cGridColumnPtr> byName;
    for (const cGridColumnPtr& column : columns) {
        cGridColumnPtr& first = byName[cGridColumns::comparedKey(column->Key())];
        if (!first) first = column;
    }
    return byName;
}

void cGridManager::readLayoutFile(cGridGroup& group, const QString& file, const QString& SectionBase) const {
    cPrivateProfile ini;
    ini.setFileName(file);
    group.setFrozenCol(readInt(ini, SectionBase, u"FrozenCol"_s, 0));
    group.setRowHeight(readInt(ini, SectionBase, u"RowHeight"_s, cGridGroup::kDefaultRowHeight));
    group.setClassSync(readInt(ini, SectionBase, u"ClassSync"_s, 0));
    // Each column section is taken once: a search of the file per column and section made reading a
    // layout grow with the square of its columns.
    ColumnSections sections;
    for (qint32 s = kValid; s <= kWidth; ++s)
        sections[s] = profile::getSectionValues(file, SectionBase + kColumnSections[s]);
    qint32 unordered = 0;
    for (const cGridColumnPtr& column : group.Columns()) readColumn(sections, *column, unordered);
}

void cGridManager::readColumn(const ColumnSections& sections, cGridColumn& column, qint32& unordered) const {
    const QString& key = column.Key();
    // The key is checked and folded once for its five sections; one the file cannot hold is refused
    // as its first read would refuse it.
    const profile::SectionValues::Key folded = key.isEmpty()
                                                   ? profile::SectionValues::Key()
                                                   : sections[isAlwaysShown(key) ? kOrder : kValid].key(key);
    // A column without key has no entries in the file: it reads as missing everywhere.
    const auto value = [&](qint32 section, qint32 defaultValue) {
        return key.isEmpty() ? defaultValue : sections[section].intValue(folded, defaultValue);
    };
    if (!isAlwaysShown(key)) {
        column.setValid(mergeValid(column.Valid(), value(kValid, kNoValue)));
        column.setValidAll(mergeValidAll(column.ValidAll(), value(kValidAll, kNoValue)));
    }
    const qint32 order = value(kOrder, 0);
    column.setOrder(order >= 1 ? order : kUnorderedBase + unordered++);
    column.setAlign(value(kAlign, cGridColumn::kDefaultAlign));
    column.setWidth(value(kWidth, cGridColumn::kDefaultWidth));
    column.setAction(0);
}

void cGridManager::SaveFile(const QString& Key, const QString& SectionBase, qint32 /*Syubetu*/,
                            const QString& filePath, bool SaveValid, bool SaveOrder, bool SaveAlign,
                            bool SaveWidth) {
    cStopWatch watch;
    watch.StartNew();
    const cGridGroupPtr group = findGroup(Key);
    if (!group) return;
    cGridColumns& columns = group->Columns();
    columns.RebuildOrder();
    // A profile write without a section name raises 17 before the file is touched.
    if (SectionBase.isEmpty()) vb::raise(17, u"cPrivateProfile"_s);
    const bool wanted[] = {SaveValid, SaveValid, SaveOrder, SaveAlign, SaveWidth};
    // The layout is one replacement of its file, not one per value and section.
    profile::FileEdits::apply(layoutFile(filePath, Key), [&](profile::FileEdits& file) {
        file.writeString(SectionBase, u"FrozenCol"_s, QString::number(group->FrozenCol()));
        file.writeString(SectionBase, u"RowHeight"_s, QString::number(group->RowHeight()));
        file.writeString(SectionBase, u"ClassSync"_s, QString::number(group->ClassSync()));
        for (qint32 setting = kValid; setting <= kWidth; ++setting) {
            if (wanted[setting])
                file.writeSection(SectionBase + kColumnSections[setting], GetColumnValues(setting, columns));
        }
    });
    logElapsed(watch, u"cGridManager.SaveFile:"_s, u"ms"_s);
}

void cGridManager::ResetFile(const QString& Key, const QString& SectionBase, qint32 Syubetu, bool UserMode,
                             bool NotSave) {
    cStopWatch watch;
    watch.StartNew();
    if (const cGridGroupPtr old = findGroup(Key)) {
        const qint32 classSync = old->ClassSync();
        // The layout found is removed itself: its collection key may differ from Key in blanks.
        Groups().Remove(Groups().IndexOf(old));
        const cGridGroupPtr group = Groups().Add(Key);
        group->setClassSync(classSync);
        if (Syubetu >= 0) applyDefaults(group->Columns(), Syubetu, UserMode);
        if (!NotSave) SaveFile(Key, SectionBase, Syubetu, QString(), true, true, true, true);
    }
    logElapsed(watch, u"cGridManager.ResetFile:"_s, QString());
}

void cGridManager::setMasterColumns(const QStringList& names) {
    hasMasterColumns_ = true;
    masterColumns_.clear();
    foldedMasterColumns_.clear();
    masterColumnNames_.clear();
    masterNameHasEquals_ = false;
    for (const QString& name : names) {
        const QString folded = name.toCaseFolded();
        if (foldedMasterColumns_.contains(folded)) vb::raise(457, u"cGridManager"_s);
        foldedMasterColumns_.insert(folded);
        masterColumns_.append(name);
        masterColumnNames_.append(cGridColumns::comparedKey(name));
        if (name.contains(u'=')) masterNameHasEquals_ = true;
    }
}

void cGridManager::SetMasterColumnsForString(const QString& fieldlist) {
    QStringList names = vb::Split(fieldlist, u","_s);
    names.removeAll(QString());
    setMasterColumns(names);
}

void cGridManager::SetMasterColumnsForInner() {
    // Every layout manager of the conversion starts from this list: it is split and folded once.
    static const cGridManager kInner = [] {
        cGridManager inner;
        inner.setMasterColumns(GridDefaultValidity::InnerMasterColumns().split(u','));
        return inner;
    }();
    hasMasterColumns_ = true;
    masterColumns_ = kInner.masterColumns_;
    foldedMasterColumns_ = kInner.foldedMasterColumns_;
    masterColumnNames_ = kInner.masterColumnNames_;
    masterNameHasEquals_ = kInner.masterNameHasEquals_;
}

QString cGridManager::SetInnerMasterColumns() const {
    return GridDefaultValidity::InnerMasterColumns();
}

QString cGridManager::GetMasterColumns() const {
    return masterColumns_.join(u',');
}

QStringList cGridManager::DefaultValidity(qint32 kind, bool ClassAll, bool UserMode) const {
    QStringList lines;
    for (const QString& name : masterColumns_) {
        const qint32 value = GridDefaultValidity::Default(name, kind, ClassAll);
        AppendToArray(lines,
                      name + u'=' + QString::number(UserMode ? RestrictUserModeColumn(name, value) : value));
    }
    return lines;
}

void cGridManager::ApplyColumnValues(qint32 setting, cGridColumns& columns, const QStringList& lines) const {
    // Every line names a column: a search of the columns per line made a layout's defaults grow with
    // the square of its columns. The first column of a name is the one found, as Find finds it.
    QHash<QString, cGridColumnPtr> byName = columnsByName(columns);
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString name = line.left(eq);
        if (!IsMasterColumn(name)) continue;
        cGridColumnPtr& column = byName[cGridColumns::comparedKey(name)];
        if (!column) column = columns.Add(name, QString());
        const qint32 value = vb::CLng(vb::Val(line.mid(eq + 1)));
        if (setting == kValid)
            column->setValid(value);
        else
            column->setValidAll(value);
    }
}

QStringList cGridManager::GetColumnValues(qint32 setting, cGridColumns& columns) const {
    QStringList lines;
    lines.reserve(columns.Count());
    for (const cGridColumnPtr& column : columns) {
        // A column without key cannot be written as a key of the file.
        if (column->Key().isEmpty()) continue;
        qint32 value = 0;
        switch (setting) {
            case kValid:
            case kValidAll:
                value = isAlwaysShown(column->Key()) ? 1 : column->setting(setting == kValidAll);
                break;
            case kOrder:
                value = column->Order();
                break;
            case kAlign:
                value = column->Align();
                break;
            default:
                value = column->Width();
                break;
        }
        AppendToArray(lines, columnLine(column->Key(), value));
    }
    return lines;
}

qint32 cGridManager::RestrictUserModeColumn(const QString& name, qint32 value) const {
    return GridDefaultValidity::RestrictUserModeColumn(name, value);
}

bool cGridManager::IsMasterColumn(const QString& name) const {
    return hasMasterColumns_ && foldedMasterColumns_.contains(name.toCaseFolded());
}
