#pragma once

#include "platform/profile/FileEdits.h"
#include "platform/regexp/RegExp.h"
#include "services/cGroupItems.h"
#include "services/cPrivateProfile.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// The service class of the settings conversion: INI sections merged in memory as item lists, the
// conversion stamp, pattern tests, listings and whole text files. Item lists are the caller's; a null
// list pointer is "no list".
class cFileUtilities {
public:
    void setPrivateProfile(std::shared_ptr<cPrivateProfile> profile) { profile_ = std::move(profile); }
    const QString& VersionMark() const { return versionMark_; }
    void setVersionMark(const QString& mark) { versionMark_ = mark; }

    // Source [sourceSection] merged over target [targetSection] and written back: the source's keys in
    // its order with its last values, then the keys only the target had. The merged group stays in list.
    void CopyProfileSectionAs(const QString& sourceFile, const QString& targetFile, cGroupItems* list,
                              const QString& sourceSection, const QString& targetSection);
    void CopyProfileSection(const QString& sourceFile, const QString& targetFile, cGroupItems* list,
                            const QString& section);
    // The same merge into one of several edits of the target, which is written when they end.
    void CopyProfileSection(const QString& sourceFile, profile::FileEdits& target, cGroupItems* list,
                            const QString& section);
    bool IsProfileValueEmpty(const QString& file, const QVariant& section, const QString& key);
    void WriteProfileString(const QString& file, const QString& section, const QString& key,
                            const QString& value);
    // Whether [Edition] Version_<mark> reads exactly "OK".
    bool HasVersionMark(const QString& file);
    void WriteVersionMark(const QString& file);
    // The stamp of a conversion that began at the mark (fs::deferredMark): what the conversion wrote
    // besides the file is synced first; the file itself needs no sync, the stamp is written into it.
    // With edits, the stamp goes into them, and so into the file's one replacement.
    void WriteVersionMark(const QString& file, quint64 since);
    void WriteVersionMark(profile::FileEdits& edits, const QString& file, quint64 since);
    void SetExistingKeyValue(cGroupItem& group, const QString& key, const QVariant& value) const;
    void SetKeyValue(cGroupItem& group, const QString& key, const QVariant& value) const;
    bool SectionExists(const cGroupItems& list, const QString& section) const;
    bool KeyExists(cGroupItem& group, const QString& key) const;
    cGroupItemPtr GetOrAddSection(cGroupItems& list, const QString& section) const;
    cSubItemPtr GetOrAddKey(cGroupItem& group, const QString& key) const;
    void WriteKeyToProfile(cGroupItem& group, const QString& key, const QString& file,
                           const QString& section);
    void MoveKeyToProfile(cGroupItem& group, const QString& key, const QString& file, const QString& section);
    cGroupItemPtr RenameSection(cGroupItems* list, const QString& oldName, const QString& newName) const;
    cSubItemPtr RenameKey(cGroupItem& group, const QString& oldKey, const QString& newKey) const;
    // Adds a group for the section (the list must not hold one) with the lines' keys, later lines winning.
    void LoadSectionLines(const QString& section, cGroupItems* list, const QStringList& lines) const;
    QStringList GetSectionLines(const QString& section, cGroupItems* list) const;
    // Adds only the keys the group lacks; mode 1 numbers them from 300 instead of taking their values.
    void MergeSectionLinesNumbered(const QString& section, cGroupItems* list, const QStringList& lines,
                                   qint16 mode) const;
    void MergeSectionLines(const QString& section, cGroupItems* list, const QStringList& lines) const;

    // A new list in `list` of every folder of the tree whose path matches (all when the pattern is
    // empty), each with its files and sizes; false when the walk failed, with what was listed so far.
    bool ListFolderTree(const QString& folderPath, cGroupItemsPtr& list, const QString& pattern) const;
    bool AnyGroupNameMatches(const cGroupItems* list, const QString& pattern) const;
    // The matching groups with their entries' names only; none when nothing matched.
    cGroupItemsPtr FilterGroupsByName(const cGroupItems* list, const QString& pattern) const;
    cSubItemsPtr FilterItemsByName(const QString& pattern, cGroupItem* group) const;
    // The text as a pattern that matches it literally.
    static QString EscapeRegExp(const QString& text);
    // Clears the bits when the file has all of them; failures are ignored.
    void ClearFileAttribute(const QString& filePath, qint32 bits) const;
    // Case-insensitive test anywhere in the text; false for an invalid pattern.
    bool RegExpTest(const QString& text, const QString& pattern) const;
    QString RegExpReplace(const QVariant& value, const QString& pattern, const QString& replacement) const;
    // Whole files: true, or the file layer's error. An empty file reads as empty text.
    bool ReadTextFile(const QString& filePath, QString& text) const;
    // Modes: 2 replaces, 8 appends; without `create` a missing file raises 53.
    bool WriteTextFile(const QString& filePath, const QString& text, qint32 mode, bool create) const;
    bool ReadUtf8TextFile(const QString& filePath, QString& text) const;
    bool WriteUtf8TextFile(const QString& filePath, const QString& text) const;

    static constexpr qint32 ForReading = 1;
    static constexpr qint32 ForWriting = 2;
    static constexpr qint32 ForAppending = 8;

private:
    cPrivateProfile& profile();
    cPrivateProfile& profileAt(const QString& file, const QString& section, const QString& key = QString());

    std::shared_ptr<cPrivateProfile> profile_;
    QString versionMark_;
    // The expressions RegExpTest was given last, each compiled once: a copy's rules test every file
    // against the same few patterns.
    mutable std::vector<rx::RegExp> tests_;
};
