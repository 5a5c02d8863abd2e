// The copy engine's procedures: selection from the scanned-file list here; the overwrite rule, the
// copy and the registration of every handled pair in CopyEngine.
#include "fileconv/cZelkFileConvertCore.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/CaseFold.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/cFastAddStringEx.h"
#include "services/mShlwVB.h"

#include <QSet>

// Selects scanned files by a regular expression and passes copy, overwrite and registration
// requests on to copyEngine_. matchFiles does the search and keeps a compact tag for each hit, and
// GetMatchFiles turns the hits into new entries, leaving the scanned ones untouched. Its result
// stays null when nothing matches, so callers must test for that. Before returning, matchFiles has
// noteNamesakes announce targets that several hits share, so the engine knows of them before any
// of the hits is copied.
cSubItemsPtr cZelkFileConvertCore::GetMatchFiles(const QString& pattern, cGroupItemsPtr& list) {
    const MatchedFiles matched = matchFiles(pattern, list);
    cSubItemsPtr result;
    for (const MatchedFiles::File& file : matched.files) {
        if (!result) result = std::make_shared<cSubItems>();
        const QString name = file.entry->Name();
        const cSubItemPtr entry = result->Add(QString(), name);
        const QString tag = matched.tagOf(file, name);
        if (!tag.isEmpty()) entry->setTag(tag);
    }
    return result;
}

// A tag of zero or more is the length of the path's tail; a negative one is an index into tags, so
// -1 gives tags[0] and -3 gives tags[2].
QString cZelkFileConvertCore::MatchedFiles::tagOf(const File& file, const QString& path) const {
    return file.tag >= 0 ? path.right(file.tag) : tags[-1 - file.tag];
}

cZelkFileConvertCore::MatchedFiles cZelkFileConvertCore::matchFiles(const QString& pattern,
                                                                    cGroupItemsPtr& list) {
    // list is passed by reference, so a caller that hands in null gets the default list back in
    // its own variable.
    if (!list) list = oldApplicationFiles_;
    // Only the first match of a name is read: a search for more after it finds none it would use.
    regExp_.setGlobal(false);
    regExp_.setIgnoreCase(true);
    regExp_.setPattern(pattern);
    MatchedFiles result;
    if (!list) return result;
    // The matched entries are bare pointers into this list, so the result carries the list along
    // with them.
    result.list = list;
    // The paths of one folder come together: the folder is tested once for them all.
    QStringView folder;
    bool folderMayMatch = false;
    for (const cGroupItemPtr& group : *list) {
        const cSubItems& files = group->cSubItems();
        // A scanned folder's files are all in it: one that cannot match is passed over whole.
        if (const std::optional<QString>& shared = files.CommonFolder();
            shared && !regExp_.MayMatchFolder(*shared))
            continue;
        for (const cSubItemPtr& file : files) {
            // The folder is read without building the path: most files lie where nothing matches.
            const QStringView head = file->FolderOfName();
            // The null test forces a check for the first file. An empty folder compares equal to
            // the initial null view and would otherwise inherit false without being tested.
            if (folder.data() == nullptr || head != folder) {
                folder = head;
                folderMayMatch = regExp_.MayMatchFolder(head);
            }
            if (!folderMayMatch) continue;
            const QString name = file->Name();
            const rx::MatchCollection matches = regExp_.Execute(name);
            if (matches.Count() == 0) continue;
            // The tag is all capture groups run together: groups "ab" and "c" give "abc", and a
            // pattern without groups gives an empty tag.
            const QString tag = matches.Item(0).SubMatches().join(QString());
            MatchedFiles::File& matched = result.files.emplace_back();
            matched.entry = file.get();
            // When the tag is the end of the name, its length is enough: "set\a.ini" at the end of
            // a path is stored as 9. Other tags are kept as text, the first as -1, the second as
            // -2.
            if (name.endsWith(tag)) {
                matched.tag = qint32(tag.size());
            } else {
                matched.tag = -1 - qint32(result.tags.size());
                result.tags.append(tag);
            }
        }
    }
    noteNamesakes(result);
    return result;
}

void cZelkFileConvertCore::noteNamesakes(const MatchedFiles& matched) {
    if (matched.files.size() < 2) return;
    const QString folder = AddBackslash(ProgramFolder());
    QSet<QString> seen;
    seen.reserve(qsizetype(matched.files.size()));
    for (const MatchedFiles::File& file : matched.files) {
        const QString tag = text::caseFolded(matched.tagOf(file, file.entry->Name()));
        // Files without a tag are left out, or they would all pass for namesakes of one another.
        if (tag.isEmpty()) continue;
        const qsizetype before = seen.size();
        seen.insert(tag);
        // A set that did not grow already held the tag. The first file of a name is thus silent
        // and each later one announces the target, so three namesakes make two calls.
        if (seen.size() > before) continue;
        const QString target = text::caseFolded(folder) + tag;
        copyEngine_.expectNamesake(target);
    }
}

bool cZelkFileConvertCore::CheckCopyTarget(const QString& source, const QString& target, bool force,
                                           bool checkList) {
    return copyEngine_.CheckCopyTarget(source, target, force, checkList);
}

bool cZelkFileConvertCore::CheckConvertTarget(const QString& source, const QString& target, bool force,
                                              bool checkList) {
    return copyEngine_.CheckConvertTarget(source, target, force, checkList);
}

bool cZelkFileConvertCore::CopyFileOverwrite(const QString& source, const QString& target,
                                             bool registerPair) {
    return copyEngine_.CopyFileOverwrite(source, target, registerPair);
}

bool cZelkFileConvertCore::CopyTimeStamp(const QString& source, const QString& target) {
    return copyEngine_.CopyTimeStamp(source, target);
}

void cZelkFileConvertCore::RegisterProcessed(const QString& source, const QString& target, qint32 action) {
    copyEngine_.RegisterProcessed(source, target, action);
}

bool cZelkFileConvertCore::IsProcessed(const QString& source, bool byFolder) {
    return copyEngine_.IsProcessed(source, byFolder);
}

// A VbError from the write is swallowed and nothing is returned, so a caller that depends on the
// file must check for it; other exceptions pass through.
void cZelkFileConvertCore::CreateEmptyFile(const QString& path) {
    try {
        fs::writeFile(path, QByteArray());
    } catch (const vb::VbError&) {
    }
}
