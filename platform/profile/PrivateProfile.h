#pragma once

#include "platform/profile/SectionValues.h"

#include <QString>
#include <QStringList>

// The private-profile functions over CP932 INI files (CR LF written, LF read too). Paths are
// Windows-form and go through platform/fs. Each call works on the file's current content; a parsed
// copy is kept while the file's bytes stay the same. Names match without regard to ASCII case and the
// first occurrence of a section or key wins; a write keeps the spelling of existing names and the bytes
// of every line it does not change.
// Unlike the platform's, reads are never cut (no 1023-byte value or 32 KB section limit) and a failed
// write raises the file layer's error (76 when the folder is missing). A name, key, value or section
// line holding CR or LF, or one that would read back as another line, raises error 5, its description
// naming the file natively and the section and key concerned.
namespace profile {

// The value, trimmed of blanks and tabs and without one pair of outer quotes; the default when the
// file, section or key is missing.
QString getString(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue = QString());
// The value's optional sign and leading digits ("12ab" is 12, "abc" 0); the default when the file,
// section or key is missing or the value is empty.
int getInt(const QString& file, const QString& section, const QString& key, int defaultValue);
// Every non-empty line of the section, trimmed, in file order; empty when the file or section is missing.
QStringList getSection(const QString& file, const QString& section);
// The section's values for many reads of it, each answered as getString and getInt would answer it.
SectionValues getSectionValues(const QString& file, const QString& section);
// The file's section names in file order, each once; empty when the file is missing.
QStringList getSectionNames(const QString& file);

// Whether the file holds text but no section, so that every read of it gives the defaults; false for
// a missing or empty file.
bool lacksSections(const QString& file);

// Updates the key's first occurrence, else adds it after the section's last key, else appends the
// section at the end; creates a missing file (not its folder).
void writeString(const QString& file, const QString& section, const QString& key, const QString& value);
// Replaces the section's lines where it stands (empty lines are skipped; an empty list leaves the
// header alone), or appends the section; creates a missing file (not its folder).
void writeSection(const QString& file, const QString& section, const QStringList& lines);
// Remove every line of the key in the section, or every section of the name; a missing file stays missing.
void deleteKey(const QString& file, const QString& section, const QString& key);
void deleteSection(const QString& file, const QString& section);

}  // namespace profile
