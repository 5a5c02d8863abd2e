/*
 * Checks the names kept in the object, then hands each operation to the profile layer. Callers set
 * file, section and, for single values, key beforehand; the two At methods take file and section
 * as arguments.
 */
#include "services/cPrivateProfile.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"

void cPrivateProfile::requireSection() const {
    if (fileName_.isEmpty() || sectionName_.isEmpty()) vb::raise(17, "cPrivateProfile");
}

void cPrivateProfile::requireKey() const {
    requireSection();
    if (keyName_.isEmpty()) vb::raise(17, "cPrivateProfile");
}

qint32 cPrivateProfile::GetInteger() const {
    requireKey();
    // Worked out before the read, whether or not the key exists: a default of "12.5abc" gives
    // 12.5, then 12.
    const qint32 defaultNumber = vb::CLng(vb::Val(vb::Text(default_)));
    return profile::getInt(fileName_, sectionName_, keyName_, defaultNumber);
}

QString cPrivateProfile::GetString() const {
    requireKey();
    return profile::getString(fileName_, sectionName_, keyName_, vb::Text(default_));
}

qint32 cPrivateProfile::SetString(const QString& value) const {
    requireKey();
    profile::writeString(fileName_, sectionName_, keyName_, value);
    // A failed write has raised by now, so 1 is the only result.
    return 1;
}

void cPrivateProfile::DeleteSectionName() const {
    requireSection();
    profile::deleteSection(fileName_, sectionName_);
}

void cPrivateProfile::DeleteKeyName() const {
    requireKey();
    profile::deleteKey(fileName_, sectionName_, keyName_);
}

QStringList cPrivateProfile::GetSectionValues() const {
    requireSection();
    return SectionValues(profile::getSection(fileName_, sectionName_));
}

QStringList cPrivateProfile::SectionValues(QStringList lines) {
    // Two lines come back as three elements, so a caller that counts them must allow for the last.
    if (!lines.isEmpty()) lines.append(QString());
    return lines;
}

qint32 cPrivateProfile::SetSectionValues(const QStringList& lines) const {
    requireSection();
    profile::writeSection(fileName_, sectionName_, lines);
    return 1;
}

QStringList cPrivateProfile::GetSectionValuesAt(const QString& file, const QString& section) {
    // Stored before the check, so the new names stay even when an empty one raises error 17.
    fileName_ = file;
    sectionName_ = section;
    return GetSectionValues();
}

qint32 cPrivateProfile::SetSectionValuesAt(const QString& file, const QString& section,
                                           const QStringList& lines) {
    fileName_ = file;
    sectionName_ = section;
    return SetSectionValues(lines);
}
