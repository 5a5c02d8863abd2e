/*
 * Merges INI sections by loading them into item lists, adding the keys that are missing and
 * turning the list back into lines; stamps, pattern tests, folder listings and text files stand
 * beside that. Profile access goes through one shared cPrivateProfile that is pointed at a file
 * and section before use, so what it holds belongs to the latest call. The section and key helpers
 * look an item up before adding it, which keeps repeated names from piling up. Some methods raise
 * on failure and others answer false, null or empty text, so callers must know which kind they
 * use.
 */
#include "services/cFileUtilities.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/fs/TextFile.h"
#include "platform/regexp/RegExp.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Events.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <optional>

namespace {

const char* const kSource = "cFileUtilities";
const int kNoObject = 91;  // an object argument that was not given
// RegExpTest empties its whole store when a new pattern arrives and this many are held; the
// seventeenth different pattern is then the only one kept.
const size_t kKeptTests = 16;

struct KeyValue {
    QString key;
    QString value;
};

// A section line's key and value: the text before the first "=" after at least one character, and
// everything after it.
class LineParser {
public:
    LineParser() {
        regExp_.setPattern(QStringLiteral("(.+?)=(.*)"));
        regExp_.setGlobal(true);
        regExp_.setIgnoreCase(true);
    }
    std::optional<KeyValue> parse(const QString& line) const {
        // The expression's own answer, found by hand: a layout's sections run to thousands of lines.
        // A line feed (where "." stops) or a broken surrogate is left to the expression.
        if (!line.contains(u'\n') && line.isValidUtf16()) {
            // The search starts at 1 so that a key has at least one character: "=a=b" gives the
            // key "=a" and the value "b", while "=a" alone is no pair.
            const qsizetype equals = line.indexOf(u'=', 1);
            if (equals < 0) return std::nullopt;
            return KeyValue{line.left(equals), line.mid(equals + 1)};
        }
        const rx::MatchCollection matches = regExp_.Execute(line);
        if (matches.Count() == 0) return std::nullopt;
        // Only the first match counts, even where a line feed lets the global search find more.
        const QStringList& sub = matches.Item(0).SubMatches();
        return KeyValue{sub.value(0), sub.value(1)};
    }

private:
    rx::RegExp regExp_;
};

rx::RegExp searchFor(const QString& pattern) {
    rx::RegExp regExp;
    regExp.setPattern(pattern);
    regExp.setGlobal(true);
    regExp.setIgnoreCase(true);
    return regExp;
}

// Raises at the point of use, so a method that returns early on empty input accepts a null list.
cGroupItems& requireList(cGroupItems* list) {
    if (!list) vb::raise(kNoObject, kSource);
    return *list;
}

// A root such as "C:\" already ends in a backslash and must not get a second one.
QString joinedPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

}  // namespace

// A profile is created on first use when none was handed in, and then kept for later calls.
cPrivateProfile& cFileUtilities::profile() {
    if (!profile_) profile_ = std::make_shared<cPrivateProfile>();
    return *profile_;
}

// A null key leaves the previous key name in place, which suits calls on a whole section; an empty
// key that is not null is still set. The reference is to the shared object, so the next call
// points it elsewhere.
cPrivateProfile& cFileUtilities::profileAt(const QString& file, const QString& section, const QString& key) {
    cPrivateProfile& ini = profile();
    ini.setFileName(file);
    ini.setSectionName(section);
    if (!key.isNull()) ini.setKeyName(key);
    return ini;
}

void cFileUtilities::CopyProfileSectionAs(const QString& sourceFile, const QString& targetFile,
                                          cGroupItems* list, const QString& sourceSection,
                                          const QString& targetSection) {
    // The source goes in first so that its values win, because the merge after it skips keys
    // already present. With a=1 in the source and a=2, b=3 in the target, the result is a=1, b=3.
    LoadSectionLines(targetSection, list, profileAt(sourceFile, sourceSection).GetSectionValues());
    MergeSectionLines(targetSection, list, profileAt(targetFile, targetSection).GetSectionValues());
    // If neither section had lines there is no group and the result is empty. A null list raises
    // here at the latest, before the target is written.
    const QStringList merged = GetSectionLines(targetSection, list);
    profileAt(targetFile, targetSection).SetSectionValues(merged);
}

void cFileUtilities::CopyProfileSection(const QString& sourceFile, const QString& targetFile,
                                        cGroupItems* list, const QString& section) {
    CopyProfileSectionAs(sourceFile, targetFile, list, section, section);
}

void cFileUtilities::CopyProfileSection(const QString& sourceFile, profile::FileEdits& target,
                                        cGroupItems* list, const QString& section) {
    LoadSectionLines(section, list, profileAt(sourceFile, section).GetSectionValues());
    // The target's lines come from the edits in hand and the result goes back into them, so the
    // shared profile is used for the source alone.
    MergeSectionLines(section, list, cPrivateProfile::SectionValues(target.sectionLines(section)));
    target.writeSection(section, GetSectionLines(section, list));
}

bool cFileUtilities::IsProfileValueEmpty(const QString& file, const QVariant& section, const QString& key) {
    cPrivateProfile& ini = profileAt(file, vb::Text(section), key);
    // With an empty default, a missing key answers the same as a key without a value. The default
    // stays on the shared profile after the call.
    ini.setDefault(QString(""));
    return ini.GetString().isEmpty();
}

void cFileUtilities::WriteProfileString(const QString& file, const QString& section, const QString& key,
                                        const QString& value) {
    profileAt(file, section, key).SetString(value);
}

bool cFileUtilities::HasVersionMark(const QString& file) {
    cPrivateProfile& ini =
        profileAt(file, QStringLiteral("Edition"), QStringLiteral("Version_") + versionMark_);
    // The default differs from the expected text, so a missing stamp cannot pass for a present
    // one.
    ini.setDefault(QStringLiteral("***"));
    return ini.GetString() == QStringLiteral("OK");
}

// A stamped file is passed over by later runs: what this run wrote must be on disk before the stamp.
void cFileUtilities::WriteVersionMark(const QString& file) {
    fs::syncDeferred();
    profileAt(file, QStringLiteral("Edition"), QStringLiteral("Version_") + versionMark_).SetString("OK");
}

void cFileUtilities::WriteVersionMark(const QString& file, quint64 since) {
    if (fs::deferredBesides(since, file)) fs::syncDeferred();
    profileAt(file, QStringLiteral("Edition"), QStringLiteral("Version_") + versionMark_).SetString("OK");
}

void cFileUtilities::WriteVersionMark(profile::FileEdits& edits, const QString& file, quint64 since) {
    // The order matters although the stamp is only placed in the edits here: from then on it goes
    // out with them, and the other writes it vouches for must be on disk by that time.
    if (fs::deferredBesides(since, file)) fs::syncDeferred();
    edits.writeString(QStringLiteral("Edition"), QStringLiteral("Version_") + versionMark_,
                      QStringLiteral("OK"));
}

// An absent key is left absent, unlike in SetKeyValue, which adds it.
void cFileUtilities::SetExistingKeyValue(cGroupItem& group, const QString& key, const QVariant& value) const {
    if (auto entry = group.cSubItems().FindItem(0, key, 1)) entry->setValue(value);
}

void cFileUtilities::SetKeyValue(cGroupItem& group, const QString& key, const QVariant& value) const {
    GetOrAddKey(group, key)->setValue(value);
}

bool cFileUtilities::SectionExists(const cGroupItems& list, const QString& section) const {
    return list.FindItem(0, section, 1) != nullptr;
}

bool cFileUtilities::KeyExists(cGroupItem& group, const QString& key) const {
    return group.cSubItems().FindItem(0, key, 1) != nullptr;
}

// Calling this twice with one name gives the same group, not a duplicate.
cGroupItemPtr cFileUtilities::GetOrAddSection(cGroupItems& list, const QString& section) const {
    if (auto group = list.FindItem(0, section, 1)) return group;
    return list.Add(section, QString());
}

// No value is assigned to a new entry here; SetKeyValue, LoadSectionLines and RenameSection do so
// straight after.
cSubItemPtr cFileUtilities::GetOrAddKey(cGroupItem& group, const QString& key) const {
    if (auto entry = group.cSubItems().FindItem(0, key, 1)) return entry;
    return group.cSubItems().Add(key, QString());
}

// When the group lacks the key nothing is written, so the file keeps what it has. The entry stays
// in the group, unlike in MoveKeyToProfile.
void cFileUtilities::WriteKeyToProfile(cGroupItem& group, const QString& key, const QString& file,
                                       const QString& section) {
    if (auto entry = group.cSubItems().FindItem(0, key, 1))
        profileAt(file, section, key).SetString(vb::Text(entry->Value()));
}

void cFileUtilities::MoveKeyToProfile(cGroupItem& group, const QString& key, const QString& file,
                                      const QString& section) {
    auto entry = group.cSubItems().FindItem(0, key, 1);
    if (!entry) return;
    // Written before it is removed, so that an error from the write would leave the entry in the
    // group.
    profileAt(file, section, key).SetString(vb::Text(entry->Value()));
    group.cSubItems().Remove(group.cSubItems().IndexOf(entry));
}

cGroupItemPtr cFileUtilities::RenameSection(cGroupItems* list, const QString& oldName,
                                            const QString& newName) const {
    if (!list) return nullptr;
    auto oldGroup = list->FindItem(0, oldName, 1);
    if (!oldGroup) return nullptr;
    auto newGroup = GetOrAddSection(*list, newName);
    // When both names find the same group the work must stop here, since clearing the new group
    // would empty the old one too.
    if (newGroup == oldGroup) return newGroup;
    // A section that already had the new name is replaced, not merged: its own entries go before
    // the old group's are copied in.
    newGroup->cSubItems().Clear();
    for (const cSubItemPtr& entry : oldGroup->cSubItems())
        GetOrAddKey(*newGroup, entry->Key())->setValue(entry->Value());
    list->Remove(list->IndexOf(oldGroup));
    return newGroup;
}

cSubItemPtr cFileUtilities::RenameKey(cGroupItem& group, const QString& oldKey, const QString& newKey) const {
    auto oldEntry = group.cSubItems().FindItem(0, oldKey, 1);
    if (!oldEntry) return nullptr;
    auto newEntry = GetOrAddKey(group, newKey);
    // Without this check, renaming a key to itself would remove its only entry. A different key
    // that already has the new name is kept and takes over the old value.
    if (newEntry == oldEntry) return newEntry;
    newEntry->setValue(oldEntry->Value());
    group.cSubItems().Remove(group.cSubItems().IndexOf(oldEntry));
    return newEntry;
}

void cFileUtilities::LoadSectionLines(const QString& section, cGroupItems* list,
                                      const QStringList& lines) const {
    // No lines means that no group is added, not an empty one.
    if (lines.isEmpty()) return;
    auto group = requireList(list).Add(section, QString());
    const LineParser parser;
    for (const QString& line : lines) {
        const auto pair = parser.parse(line);
        // Lines that hold no pair, such as a remark without an equals sign, are dropped and so do
        // not come back from GetSectionLines.
        if (!pair) continue;
        // A repeated key reuses its entry: a=1, b=5, a=2 gives a=2, b=5, with a still in first
        // place.
        GetOrAddKey(*group, pair->key)->setValue(pair->value);
    }
}

// Entries come out in group order with their values turned to text. A missing section gives an
// empty list, but a null list raises.
QStringList cFileUtilities::GetSectionLines(const QString& section, cGroupItems* list) const {
    QStringList lines;
    auto group = requireList(list).FindItem(0, section, 1);
    if (!group) return lines;
    for (const cSubItemPtr& entry : group->cSubItems())
        lines.append(entry->Key() + u'=' + vb::Text(entry->Value()));
    return lines;
}

void cFileUtilities::MergeSectionLinesNumbered(const QString& section, cGroupItems* list,
                                               const QStringList& lines, qint16 mode) const {
    // A null list is passed over quietly here, whereas LoadSectionLines raises for one when it has
    // lines to add.
    if (!list || lines.isEmpty()) return;
    auto group = GetOrAddSection(*list, section);
    qint32 counter = 300;
    const LineParser parser;
    for (const QString& line : lines) {
        const auto pair = parser.parse(line);
        // The group is asked again for each line, so the first of two equal new keys wins, the
        // reverse of LoadSectionLines.
        if (!pair || KeyExists(*group, pair->key)) continue;
        auto entry = group->cSubItems().Add(pair->key, QString());
        // The counter moves only for keys that are added: if a is present and b and c are new, b
        // gets 300 and c gets 301.
        entry->setValue(mode == 1 ? QVariant(counter++) : QVariant(pair->value));
    }
}

void cFileUtilities::MergeSectionLines(const QString& section, cGroupItems* list,
                                       const QStringList& lines) const {
    MergeSectionLinesNumbered(section, list, lines, 0);
}

bool cFileUtilities::ListFolderTree(const QString& folderPath, cGroupItemsPtr& list,
                                    const QString& pattern) const {
    // The old list is emptied before the pointer is replaced, so anyone else holding it sees it
    // empty as well.
    if (list) list->Clear();
    list = std::make_shared<cGroupItems>();
    cGroupItems& groups = *list;
    try {
        return fs::walkTree(folderPath, [&](const QString& folder) {
            // A folder that does not match is left out, yet the callback answers true just as for
            // a listed one. An invalid pattern matches nothing and so lists nothing, without an
            // error.
            if (!pattern.isEmpty() && !RegExpTest(folder, pattern)) return true;
            auto group = groups.Add(QString(), folder);
            for (const QString& name : fs::listFiles(folder)) {
                // Pending events run between files so that a long listing does not block the
                // interface; their handlers may run while the list is half built.
                vb::DoEvents();
                const QString path = joinedPath(folder, name);
                group->cSubItems().Add(QString(), path)->setValue(fs::fileSize(path));
            }
            return true;
        });
    } catch (const vb::VbError&) {
        return false;
    }
}

// A null list, an invalid pattern and a search without a match all answer false.
bool cFileUtilities::AnyGroupNameMatches(const cGroupItems* list, const QString& pattern) const {
    if (!list) return false;
    try {
        const rx::RegExp regExp = searchFor(pattern);
        for (const cGroupItemPtr& group : *list)
            if (regExp.Test(group->Name())) return true;
    } catch (const vb::VbError&) {
    }
    return false;
}

cGroupItemsPtr cFileUtilities::FilterGroupsByName(const cGroupItems* list, const QString& pattern) const {
    // Tested before the list, so an empty pattern gives null even when the list is null too. An
    // error from an invalid pattern reaches the caller, unlike in AnyGroupNameMatches.
    if (pattern.isEmpty()) return nullptr;
    if (!list) vb::raise(kNoObject, kSource);
    const rx::RegExp regExp = searchFor(pattern);
    cGroupItemsPtr result;
    for (const cGroupItemPtr& group : *list) {
        if (!regExp.Test(group->Name())) continue;
        if (!result) result = std::make_shared<cGroupItems>();
        auto copy = result->Add(QString(), group->Name());
        // Keys and values are not carried over, so the copies cannot be looked up by key or
        // written back as section lines.
        for (const cSubItemPtr& entry : group->cSubItems()) copy->cSubItems().Add(QString(), entry->Name());
    }
    return result;
}

// An empty pattern is not turned away as in FilterGroupsByName; it matches every entry. The result
// stays null until the first match.
cSubItemsPtr cFileUtilities::FilterItemsByName(const QString& pattern, cGroupItem* group) const {
    if (!group) vb::raise(kNoObject, kSource);
    const rx::RegExp regExp = searchFor(pattern);
    cSubItemsPtr result;
    for (const cSubItemPtr& entry : group->cSubItems()) {
        if (!regExp.Test(entry->Name())) continue;
        if (!result) result = std::make_shared<cSubItems>();
        result->Add(QString(), entry->Name());
    }
    return result;
}

QString cFileUtilities::EscapeRegExp(const QString& text) {
    // The backslash first, so that the escapes added later are not doubled.
    static const QChar kSpecial[] = {u'\\', u'$', u'(', u')', u'*', u'+', u'.', u'[', u'?', u'^', u'{', u'|'};
    QString escaped = text;
    // The text a.b\c first becomes a.b\\c and then a\.b\\c. The closing ] and } need no escape
    // once their opening marks have one.
    for (QChar c : kSpecial) escaped.replace(c, QString(u'\\') + c);
    return escaped;
}

void cFileUtilities::ClearFileAttribute(const QString& filePath, qint32 bits) const {
    const qint32 kReadOnly = 1;  // the only attribute this file system keeps
    try {
        if (!fs::fileExists(filePath)) return;
        const qint32 attributes = fs::isReadOnly(filePath) ? kReadOnly : 0;
        // Bits other than read-only never count as set, so a request that includes one changes
        // nothing.
        if ((attributes & bits) != bits) return;
        // The requested bits are all set by now, so the exclusive or clears them: for a read-only
        // file and bits 1, 1 ^ 1 is 0 and the file becomes writable. Bits of 0 leave the
        // attributes equal and skip the call.
        if ((attributes ^ bits) != attributes)
            fs::setReadOnly(filePath, ((attributes ^ bits) & kReadOnly) != 0);
    } catch (const vb::VbError&) {
    }
}

// Although const, this changes the stored expressions, so calls on one object from several threads
// need a lock outside.
bool cFileUtilities::RegExpTest(const QString& text, const QString& pattern) const {
    auto regExp = std::find_if(tests_.begin(), tests_.end(),
                               [&](const rx::RegExp& test) { return test.Pattern() == pattern; });
    if (regExp == tests_.end()) {
        if (tests_.size() == kKeptTests) tests_.clear();
        regExp = tests_.insert(tests_.end(), searchFor(pattern));
    }
    try {
        return regExp->Test(text);
    } catch (const vb::VbError&) {
        return false;
    }
}

QString cFileUtilities::RegExpReplace(const QVariant& value, const QString& pattern,
                                      const QString& replacement) const {
    try {
        return searchFor(pattern).Replace(vb::Text(value), replacement);
    } catch (const vb::VbError&) {
        // A failure gives empty text, not the original value, so a caller that wants to keep the
        // value must hold on to it.
        return QString();
    }
}

// Errors pass straight through, so the result is true whenever the call returns, and the text is
// assigned only after a successful read.
bool cFileUtilities::ReadTextFile(const QString& filePath, QString& text) const {
    text = fs::readTextFile(filePath, text::Encoding::Cp932);
    return true;
}

bool cFileUtilities::WriteTextFile(const QString& filePath, const QString& text, qint32 mode,
                                   bool create) const {
    // A wrong mode is turned away before the file is touched: asking to read gives Visual Basic's
    // bad file mode, 54, and other values its invalid procedure call, 5.
    if (mode != ForWriting && mode != ForAppending) vb::raise(mode == ForReading ? 54 : 5, kSource);
    if (!create && !fs::fileExists(filePath)) vb::raise(53, filePath);
    if (mode == ForAppending)
        fs::appendTextFile(filePath, text, text::Encoding::Cp932);
    else
        fs::writeTextFile(filePath, text, text::Encoding::Cp932);
    return true;
}

bool cFileUtilities::ReadUtf8TextFile(const QString& filePath, QString& text) const {
    text = fs::readTextFile(filePath, text::Encoding::Utf8);
    return true;
}

// Takes no mode or create flag: it writes the whole text and does not first check whether the file
// exists.
bool cFileUtilities::WriteUtf8TextFile(const QString& filePath, const QString& text) const {
    fs::writeTextFile(filePath, text, text::Encoding::Utf8);
    return true;
}
