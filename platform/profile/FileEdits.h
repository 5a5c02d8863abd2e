#pragma once

#include "platform/profile/IniDocument.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace profile {

// Several edits of one INI file made as one replacement of it. Each edit works as writeString or
// writeSection would, on what the earlier ones left; the file is replaced once at the end, and only
// when an edit changed it. An edit that raises has the earlier ones written before its error goes on,
// so the file holds what separate writes would have left.
class FileEdits {
public:
    // Reads the file's current content, edits it through `edits`, then writes it. A gathered file is
    // edited where its gathering holds it.
    static void apply(const QString& file, const std::function<void(FileEdits&)>& edits);
    // Every private-profile write to the file while `work` runs is made in memory, where reads find it,
    // and the file is replaced once at the end. Work that raises has what it wrote written before its
    // error goes on; a failed replacement raises there, leaving the file as it was before `work`.
    static void gather(const QString& file, const std::function<void()>& work);
    // As gather, but work that raises leaves the file as it was: what it wrote is dropped. For a file
    // that must hold all of a conversion or none of it.
    static void gatherWhole(const QString& file, const std::function<void()>& work);

    // The section's lines as the earlier edits left them.
    QStringList sectionLines(const QString& section) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeSection(const QString& section, const QStringList& lines);

private:
    explicit FileEdits(const QString& file);
    FileEdits(const QString& file, IniDocument& gathered);
    static bool applyGathered(const QString& file, const std::function<void(FileEdits&)>& edits);
    void write();

    QString file_;
    IniDocument read_;  // the file's content, unless a gathering holds it
    IniDocument& doc_;
    bool changed_ = false;
};

}  // namespace profile
