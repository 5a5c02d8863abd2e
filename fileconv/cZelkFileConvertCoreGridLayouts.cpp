// Column layouts of the lists: the property lists become grid layout files, the others are merged
// section by section into the file of the same name.
#include "fileconv/cZelkFileConvertCore.h"

#include "layout/GridFileSetup.h"
#include "layout/cGridColumnValidity.h"
#include "layout/cGridManager.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/profile/FileEdits.h"
#include "platform/regexp/RegExp.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/cPrivateProfile.h"
#include "services/mShlwVB.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kProcedure = u"DoSysCol"_s;
// The order of these alternatives does not matter: both users demand ".ini" right after the
// symbol, so "syscolcm.ini" goes on from c to cm.
const QString kSymbols = u"b[0-3]|bm|c|cm|d|g|gb|ml|r|re|s|si|cl|tb[0-2]|t[0-2]"_s;
// Column names of the pictures, the movie and the image codes, which the new lists keep elsewhere.
const QString kGridRemoval = u"(?:間取|写真)(?:\\d{1,2})|動画|画像コード|画像公開|エリア番号"_s;
// The same names without エリア番号, so that column stays in the Send list while the grid lists drop
// it. A picture needs its number: 写真1 fits, plain 写真 does not.
const QString kRemoval2 = u"(?:間取|写真)(?:\\d{1,2})|動画|画像コード|画像公開"_s;
const QString kFrozenCol = u"FrozenCol"_s;
const QString kRowHeight = u"RowHeight"_s;
const QString kAlign = u"Align"_s;
const QString kEdition = u"Edition"_s;
constexpr qint32 kDropNothing = 5;
constexpr qint32 kDropPictures = 2;

rx::RegExp regExpOf(const QString& pattern) {
    rx::RegExp regExp;
    regExp.setGlobal(true);
    regExp.setIgnoreCase(true);
    regExp.setPattern(pattern);
    return regExp;
}

// Prefix and symbol of a layout file's base name, in the case of the old name.
QStringList splitLayoutName(const QString& relativeTarget) {
    // Nothing has to follow the symbol here, so the order of the alternatives counts: gb stands
    // before g, or "SysColGB.ini" would give G. "abSysColB1.ini" gives ab and B1.
    const rx::MatchCollection matches =
        regExpOf(u"(.*?)syscol(b[0-3]|bm|c|cm|d|gb|g|ml|r|re|s|si|cl|tb[0-2]|t[0-2])"_s)
            .Execute(FindFileName(relativeTarget));
    // Two empty strings instead of an empty list, because the callers read both positions with
    // at().
    if (matches.Count() == 0) return {QString(), QString()};
    const QStringList groups = matches.Item(0).SubMatches();
    return {groups.value(0), groups.value(1)};
}

// An empty prefix with symbol UB1 gives "System\SysGridUB1.ini". The skip test and the conversion
// both build their paths here, so the files checked are the files written.
QString gridFilePath(const QString& prefix, const QString& symbol) {
    return AddBackslash(ProgramFolder()) + u"System\\"_s + prefix + u"SysGrid"_s + symbol + u".ini"_s;
}

// A section whose columns are filtered by kind. renumber is set for sections that hold positions
// and not for the width sections, whose values are sizes.
struct ColumnSection {
    QString section;
    qint32 kind;
    bool renumber;
};

}  // namespace

// One list symbol: a property list (family 0 Bukken, 1 TouBukken, 2 GyoBukken) becomes grid files,
// any other list keeps its file and has its sections merged.
struct cZelkFileConvertCore::LayoutSymbol {
    QString symbol;
    qint32 kind = -1;
    qint32 family = -1;
    // These sections are merged as they stand; those in columns go through the column filter
    // first.
    QStringList copied;
    std::vector<ColumnSection> columns;

    bool grid() const { return family >= 0; }
    // ConvertGridLayout uses the same condition for its second pass. The two must agree, or
    // skipGridLayout would judge other files than the ones written.
    bool hasUserLayout() const { return family == 0 && kind != 3; }
};

// Returns null when the path carries no known symbol. The pointer leads into a static table, so it
// stays valid after the call.
const cZelkFileConvertCore::LayoutSymbol* cZelkFileConvertCore::layoutSymbolOf(const QString& source) {
    static const std::vector<LayoutSymbol> kTable = [] {
        std::vector<LayoutSymbol> t;
        auto grid = [&](const QString& symbol, qint32 kind, qint32 family) {
            LayoutSymbol s;
            s.symbol = symbol;
            s.kind = kind;
            s.family = family;
            t.push_back(s);
        };
        auto copied = [&](const QString& symbol, const QStringList& sections) {
            LayoutSymbol s;
            s.symbol = symbol;
            s.copied = sections;
            t.push_back(s);
        };
        auto columns = [&](const QString& symbol, std::vector<ColumnSection> sections) {
            LayoutSymbol s;
            s.symbol = symbol;
            s.columns = std::move(sections);
            t.push_back(s);
        };
        for (qint32 kind = 0; kind <= 3; ++kind) grid(u"B"_s + QString::number(kind), kind, 0);
        for (qint32 kind = 0; kind <= 2; ++kind) grid(u"TB"_s + QString::number(kind), kind, 1);
        grid(u"GB"_s, 3, 2);
        copied(u"BM"_s, {u"BukkenMatch"_s, u"BukkenMatchWidth"_s, u"BukkenSend"_s, u"BukkenSendWidth"_s});
        copied(u"C"_s, {u"Cust"_s, u"CustWidth"_s});
        copied(u"CL"_s, {u"CustList"_s, u"CustListWidth"_s});
        copied(u"CM"_s, {u"CustMatch"_s, u"CustMatchWidth"_s, u"CustMatchSend"_s, u"CustMatchSendWidth"_s});
        copied(u"D"_s, {u"DataMaimte1"_s, u"DataMaimte1Width"_s, u"DataMaimte2"_s, u"DataMaimte2Width"_s,
                        u"DataMaimte3"_s, u"DataMaimte3Width"_s});
        copied(u"G"_s, {u"Gyosya"_s, u"GyosyaWidth"_s});
        copied(u"ML"_s, {u"MailListWidth"_s, u"Cust-MailWidth"_s, u"Gyousya-MailWidth"_s});
        copied(u"R"_s, {u"Rule"_s, u"RuleWidth"_s});
        QStringList reins;
        for (int i = 0; i <= 5; ++i) reins << u"Reins%1"_s.arg(i) << u"Reins%1Width"_s.arg(i);
        copied(u"RE"_s, reins);
        // Pictures go from both sections, so that no old width is carried over for a column that
        // has lost its place.
        columns(u"S"_s, {{u"Send"_s, kDropPictures, true}, {u"SendWidth"_s, kDropPictures, false}});
        copied(u"SI"_s, {u"Sign"_s, u"SignWidth"_s});
        for (int i = 0; i <= 2; ++i)
            columns(u"T"_s + QString::number(i),
                    {{u"Tou%1"_s.arg(i), kDropNothing, true}, {u"Tou%1Width"_s.arg(i), kDropNothing, false}});
        return t;
    }();
    const rx::MatchCollection matches =
        regExpOf(u"\\\\.*?(?:b_|t_)?syscol("_s + kSymbols + u")\\.ini"_s).Execute(source);
    if (matches.Count() == 0) return nullptr;
    // The table holds upper-case symbols, so "syscoltb1.ini" must give TB1 before the comparison.
    const QString symbol = matches.Item(0).SubMatches().value(0).toUpper();
    for (const LayoutSymbol& s : kTable)
        if (s.symbol == symbol) return &s;
    return nullptr;
}

// Standard file first, user file second: B1 gives SysGridB1.ini and SysGridUB1.ini, while B3 or
// TB1 gives a single file.
QStringList cZelkFileConvertCore::gridFilesOf(const QString& relativeTarget,
                                              const LayoutSymbol& symbol) const {
    const QStringList name = splitLayoutName(relativeTarget);
    QStringList files = {gridFilePath(name.at(0), name.at(1))};
    if (symbol.hasUserLayout()) files << gridFilePath(name.at(0), u"U"_s + name.at(1));
    return files;
}

// Tells a grid file written a moment ago from one left by an earlier run, since the version mark
// alone does not. A file without a registered entry counts as not written.
bool cZelkFileConvertCore::writtenInThisRun(const QString& target) const {
    if (!processedTargetFiles_) return false;
    const cGroupItemPtr group = processedTargetFiles_->FindItem(1, FindPathName(target, false));
    const cSubItemPtr entry = group ? group->cSubItems().FindItem(1, target) : nullptr;
    return entry && entry->Action() == 1;
}

// True leaves the layout alone. With SysGridB1.ini marked and SysGridUB1.ini not, allDone turns
// false and both files are up for conversion, because a layout is converted as a whole.
bool cZelkFileConvertCore::skipGridLayout(const QString& source, const QStringList& gridFiles) {
    // The files this layout writes decide, not the same-named file it never writes: a user's later
    // order, widths and validity stay unless every one of them still needs converting. A grid file
    // written earlier in this run (another old file of the same name) is written again.
    if (!forceOverride_) {
        bool allDone = true;
        for (const QString& file : gridFiles)
            if (!utilities_->HasVersionMark(file) || writtenInThisRun(file)) allDone = false;
        if (allDone) {
            for (const QString& file : gridFiles) CheckConvertTarget(source, file, false, true);
            return true;
        }
    }
    // The override is passed as true because the marks have been judged above; the first grid file
    // stands for the whole layout.
    return CheckConvertTarget(source, gridFiles.first(), true, true);
}

// Hands the matching old files to convertFiles with two callbacks: skip decides whether a file is
// left alone, convert does the work and reports what was written.
ProcedureResult cZelkFileConvertCore::DoSysCol() {
    return runProcedure(kProcedure, [&]() -> Exit {
        beginSecondary(u"コンバート中 → SysCol.ini"_s);
        cGroupItemsPtr list;
        // A b_ or t_ of the folder stays outside the captures, so "t_system\SysColC.ini" leads to
        // "system\SysColC.ini".
        const cSubItemsPtr files = GetMatchFiles(
            oldFolderPattern() + u"\\\\(?:b_|t_)?(system\\\\)(.*?syscol(?:"_s + kSymbols + u")\\.ini)$"_s,
            list);
        if (!files || files->Count() == 0) return Exit::NothingToDo;
        // Needs its final backslash, because convert cuts exactly this length off the target to
        // get the relative path.
        const QString programFolder = AddBackslash(ProgramFolder());
        ConversionSteps steps;
        steps.skip = [&](const QString& source, const QString& target) {
            const LayoutSymbol* symbol = layoutSymbolOf(source);
            if (symbol && symbol->grid()) return skipGridLayout(source, gridFilesOf(target, *symbol));
            return CheckConvertTarget(source, target, forceOverride_, true);
        };
        steps.convert = [&](const QString& source, const QString& target) {
            const LayoutSymbol* symbol = layoutSymbolOf(source);
            if (!symbol) return Converted::PassedOver;
            // A layout with an order value that is no number is passed over whole, named: the other
            // layouts and the rest of the system folder go on.
            unreadableOrder_.reset();
            // Because of the reset above, an order value noted for an earlier file cannot make an
            // unrelated error look like a layout to pass over.
            try {
                if (symbol->grid()) {
                    ConvertGridLayout(source, target.mid(programFolder.size()), symbol->kind, symbol->family);
                    // The grid files are stamped and registered during the conversion, and the
                    // same-named target is not written.
                    return Converted::OwnFiles;
                }
                stampWithin_ = target;
                convertSameNamedLayout(source, target, *symbol);
                return Converted::Target;
            } catch (const vb::VbError&) {
                // Without a noted order value the error has another cause and goes on unchanged.
                if (!unreadableOrder_) throw;
                passOver(kProcedure,
                         fs::displayPath(source) + u" の ["_s + unreadableOrder_->section + u"] "_s +
                             unreadableOrder_->key + u'=' + unreadableOrder_->value +
                             u" が並び順の数値ではないため、このファイルはコンバートしませんでした。"_s);
                return Converted::PassedOver;
            }
        };
        return convertFiles(kProcedure, *files, true, steps);
    });
}

void cZelkFileConvertCore::convertSameNamedLayout(const QString& source, const QString& target,
                                                  const LayoutSymbol& symbol) {
    auto items = std::make_shared<cGroupItems>();
    // One replacement of the target for all its sections, or none when one of them fails.
    profile::FileEdits::gatherWhole(target, [&] {
        for (const QString& section : symbol.copied)
            utilities_->CopyProfileSection(source, target, items.get(), section);
        for (const ColumnSection& c : symbol.columns)
            ConvertColumnLayoutSection(source, target, *items, c.section, c.kind, c.renumber);
        utilities_->CopyProfileSection(source, target, items.get(), kEdition);
        // Stamped inside the gathered write, so sections and stamp reach the file together and a
        // failed section leaves neither. The member is cleared so that it serves one stamp.
        if (!stampWithin_.isEmpty() && stampWithin_ == target) {
            stampWithin_.clear();
            stampConverted(target);
        }
    });
}

// Writes a property list as one or two grid files. The grid file is created first; order,
// alignment, base values, widths, validity and edition then go into it.
void cZelkFileConvertCore::ConvertGridLayout(const QString& source, const QString& relativeTarget,
                                             qint32 kind, qint32 family) {
    static const QString kFamilies[] = {u"Bukken"_s, u"TouBukken"_s, u"GyoBukken"_s};
    // Family 0 with kind 1 reads section Bukken1, family 1 with kind 0 reads TouBukken0, and
    // family 2 reads GyoBukken without a number.
    const QString standard = kFamilies[family] + (family == 2 ? QString() : QString::number(kind));
    struct Pass {
        QString section;
        bool user;
    };
    std::vector<Pass> passes = {{standard, false}};
    // B1 therefore has two passes: Bukken1 into SysGridB1.ini and UserBukken1 into SysGridUB1.ini.
    if (family == 0 && kind != 3) passes.push_back({u"UserBukken"_s + QString::number(kind), true});

    cPrivateProfile& ini = *profile_;
    auto items = std::make_shared<cGroupItems>();
    const QStringList name = splitLayoutName(relativeTarget);
    QStringList gridFiles;
    // These names must equal the ones CreateGridFile returns, since they are the files gathered
    // whole.
    for (const Pass& pass : passes)
        gridFiles << gridFilePath(name.at(0), pass.user ? u"U"_s + name.at(1) : name.at(1));
    // Each pass writes its file a dozen times: one replacement of it at the end, registered once made.
    // A pass that fails leaves every file of the layout as it was.
    writeWhole(source, gridFiles, gridFiles.size(), [&] {
        for (const Pass& pass : passes) {
            QString prefix;
            QString symbol;
            // Comes before the merges, because ConvertColumnSection reads the grid file's own
            // sections. It also fills in prefix and symbol for SetGridColumnValidity.
            const QString gridFile = CreateGridFile(relativeTarget, prefix, symbol, kind, pass.user);
            items->Clear();
            ConvertColumnSection(source, gridFile, *items, pass.section, u"Bukken-Order"_s, true);
            // Order and alignment come from the same old section and use the same group, so the
            // items are emptied in between. The user layout takes over no alignment.
            if (!pass.user) {
                items->Clear();
                ConvertColumnSection(source, gridFile, *items, pass.section, u"Bukken-Align"_s, false);
            }
            // The old section keeps these two among its columns and the column passes drop them,
            // so they are written to the base section here. A missing key is written as 0.
            for (const QString& key : {kRowHeight, kFrozenCol}) {
                ini.setFileName(source);
                ini.setSectionName(pass.section);
                ini.setKeyName(key);
                ini.setDefault(0);
                const qint32 value = ini.GetInteger();
                utilities_->WriteProfileString(gridFile, GridFileSetup::kSectionBase, key,
                                               QString::number(value));
            }
            // Bukken1Width becomes Bukken-Width: the lists are now told apart by file name, not by
            // section name.
            utilities_->CopyProfileSectionAs(source, gridFile, items.get(), pass.section + u"Width"_s,
                                             u"Bukken-Width"_s);
            SetGridColumnValidity(prefix, symbol, qint16(kind), family, pass.user);
            utilities_->CopyProfileSection(source, gridFile, items.get(), kEdition);
            // Still inside the gathered write, so the stamp does not reach the file without the
            // converted sections.
            stampConverted(gridFile);
        }
    });
}

// The first `count` files gathered whole around the work, the first innermost, so that they are written
// in their order; each is registered once written.
void cZelkFileConvertCore::writeWhole(const QString& source, const QStringList& files, qsizetype count,
                                      const std::function<void()>& work) {
    if (count == 0) return work();
    const QString& file = files.at(count - 1);
    // With two files, count 2 opens the second, count 1 opens the first and count 0 runs the work.
    // On the way back the first is written and registered, then the second.
    profile::FileEdits::gatherWhole(file, [&] { writeWhole(source, files, count - 1, work); });
    // Not reached when the gathered write throws, so a failed file is not registered.
    RegisterProcessed(source, file, 1);
}

// Returns the path and, through the references, the name parts. The U of a user layout goes before
// the symbol, not the prefix: ab and B1 give abSysGridUB1.ini.
QString cZelkFileConvertCore::CreateGridFile(const QString& relativeTarget, QString& prefix, QString& symbol,
                                             qint32 kind, bool user) {
    const QStringList name = splitLayoutName(relativeTarget);
    prefix = name.at(0);
    symbol = user ? u"U"_s + name.at(1) : name.at(1);
    cGridManager manager;
    GridFileSetup::Prepare(manager, ProgramFolder(), prefix);
    const QString key = GridFileSetup::Key(manager, symbol);
    // A new installation without its System folder yet gets it here; a write that still fails raises.
    if (!fs::folderExists(manager.GridFileDirectory())) {
        fs::createFolderPath(manager.GridFileDirectory());
        Logger().DebugOut(manager.GridFileDirectory() + u"フォルダを作成しました"_s);
    }
    // Read and saved under the same key before the caller merges old sections into the file.
    manager.Readfile(key, GridFileSetup::kSectionBase, kind, false, user, QString());
    manager.SaveFile(key, GridFileSetup::kSectionBase, kind, QString(), true, true, true, true);
    return gridFilePath(prefix, symbol);
}

// Loads the old lines, filters them, joins them with the grid file's own and writes the result as
// the target section. orderPass chooses between positions and alignments, which share one old
// section.
void cZelkFileConvertCore::ConvertColumnSection(const QString& sourceFile, const QString& gridFile,
                                                cGroupItems& items, const QString& sourceSection,
                                                const QString& targetSection, bool orderPass) {
    cPrivateProfile& ini = *profile_;
    utilities_->LoadSectionLines(sourceSection, &items, ini.GetSectionValuesAt(sourceFile, sourceSection));
    // A reference into items, so changes to the group are what GetSectionLines reads at the end.
    cGroupItem& group = *utilities_->GetOrAddSection(items, sourceSection);
    RemoveObsoleteGridColumns(group, orderPass ? 1 : 0);
    // Numbered from 1 before the merge, once the obsolete columns are gone, and again after it,
    // because the grid file may bring further columns. Alignments are not positions and keep their
    // values.
    if (orderPass) RenumberColumnOrder(group, 1);
    utilities_->MergeSectionLinesNumbered(sourceSection, &items,
                                          ini.GetSectionValuesAt(gridFile, targetSection), orderPass ? 1 : 0);
    if (orderPass) RenumberColumns(group);
    ini.SetSectionValuesAt(gridFile, targetSection, utilities_->GetSectionLines(sourceSection, &items));
}

// Like ConvertColumnSection, but source and target section share one name, and the numbering runs
// once, before the merge. Widths come with renumber false, since new numbers would overwrite their
// sizes.
void cZelkFileConvertCore::ConvertColumnLayoutSection(const QString& sourceFile, const QString& targetFile,
                                                      cGroupItems& items, const QString& section, qint32 kind,
                                                      bool renumber) {
    cPrivateProfile& ini = *profile_;
    utilities_->LoadSectionLines(section, &items, ini.GetSectionValuesAt(sourceFile, section));
    cGroupItem& group = *utilities_->GetOrAddSection(items, section);
    RemoveObsoleteColumns(group, kind);
    if (renumber) RenumberColumns(group);
    // Keys only the new file has keep their own numbers.
    utilities_->MergeSectionLines(section, &items, ini.GetSectionValuesAt(targetFile, section));
    ini.SetSectionValuesAt(targetFile, section, utilities_->GetSectionLines(section, &items));
}

void cZelkFileConvertCore::removeObsolete(cGroupItem& group, qint16 mode, const QString& removalPattern) {
    // mode 0: alignment keys, kept under their column name; 1: order keys; 2: every key, the
    // alignment keys tested by their column name and kept as they are.
    const rx::RegExp removal = regExpOf(removalPattern);
    // Kept entries are gathered apart, so the group is not changed while it is being walked.
    cSubItems scratch;
    for (const cSubItemPtr& entry : group.cSubItems()) {
        const QString& key = entry->Key();
        // These are not columns, so the removal pattern is not applied to them: modes 0 and 1
        // leave them out, mode 2 carries them over.
        const bool keepAsIs = key == kFrozenCol || key == kRowHeight;
        if (keepAsIs && mode != 2) continue;
        const bool alignKey = key.endsWith(kAlign);
        if ((mode == 0 && !alignKey) || (mode == 1 && alignKey)) continue;
        QString kept = key;
        if (!keepAsIs) {
            // In mode 2 the key 動画Align is tested as 動画, but a key that stays keeps its full name.
            const QString tested = mode == 2 && alignKey ? key.left(key.size() - kAlign.size()) : key;
            // An empty pattern would fit every name, so it is taken as nothing to remove.
            const bool removed = !removalPattern.isEmpty() && removal.Test(tested);
            Logger().DebugOut(key + u" -> "_s + (removed ? u"True"_s : u"False"_s));
            if (removed) continue;
        }
        if (mode == 0) {
            // 価格Align becomes 価格 in the alignment section. A key that is just Align leaves an
            // empty name and is dropped.
            kept.remove(kAlign);
            Logger().DebugOut(u"↑ -> "_s + kept);
            if (kept.isEmpty()) continue;
        }
        // The first entry of a name wins; a later one, such as a second key that gives the same
        // name, is dropped.
        if (scratch.FindItem(0, kept, 1)) continue;
        scratch.Add(kept, QString())->setValue(entry->Value());
        Logger().DebugOut(u"仮カラムグループに登録:"_s + kept);
    }
    // Emptied once the scratch list is complete; the entries then go back in the order of that
    // list.
    group.cSubItems().Clear();
    for (const cSubItemPtr& entry : scratch) {
        group.cSubItems().Add(entry->Key(), QString())->setValue(entry->Value());
        Logger().DebugOut(u"元のカラムグループに再セット:"_s + entry->Key());
    }
}

void cZelkFileConvertCore::RemoveObsoleteGridColumns(cGroupItem& group, qint16 mode) {
    removeObsolete(group, mode == 0 ? 0 : 1, kGridRemoval);
}

// A kind other than kDropPictures gets the empty pattern: no column goes by its name, though
// duplicates still do.
void cZelkFileConvertCore::RemoveObsoleteColumns(cGroupItem& group, qint32 kind) {
    removeObsolete(group, 2, kind == kDropPictures ? kRemoval2 : QString());
}

void cZelkFileConvertCore::RenumberColumns(cGroupItem& group) {
    RenumberColumnOrder(group, 1);
}

void cZelkFileConvertCore::SetGridColumnValidity(const QString& prefix, const QString& symbol, qint16 kind,
                                                 qint32 family, bool user) {
    // Made on first use and kept for later layouts, while the paths and the callback are set again
    // on each call.
    if (!validity_) validity_ = std::make_shared<cGridColumnValidity>();
    validity_->setOldApplicationPath(oldApplicationPath_);
    // Without a list of old files any path counts as taken. The list is looked at when the
    // callback runs, not when it is set.
    validity_->setIsTaken([this](const QString& path) {
        return !oldApplicationFiles_ || oldApplicationFiles_->FindFile(path) != nullptr;
    });
    validity_->setProgramFolder(ProgramFolder());
    validity_->SetGridColumnValidity(prefix, symbol, kind, family, user);
}
