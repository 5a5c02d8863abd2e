#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Reads and writes one value or one whole section of an INI file; every operation works on the file's
// current content. A required name that is empty raises error 17 before the file is touched.
// Values come back as stored (no 1023-byte cut); a write that fails raises the file layer's error.
class cPrivateProfile {
public:
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& value) { fileName_ = value; }
    const QString& SectionName() const { return sectionName_; }
    void setSectionName(const QString& value) { sectionName_ = value; }
    const QString& keyName() const { return keyName_; }
    void setKeyName(const QString& value) { keyName_ = value; }
    const QVariant& Default() const { return default_; }
    void setDefault(const QVariant& value) { default_ = value; }
    // How the original prepared its read buffer; kept for the interface, values are returned whole.
    qint32 FillType() const { return fillType_; }
    void setFillType(qint32 value) { fillType_ = value; }

    qint32 GetIntValue() const { return GetInteger(); }
    QString GetStrValue() const { return GetString(); }
    qint32 SetStrValue(const QString& value) const { return SetString(value); }
    // The stored integer; the leading number of Default, halves to even, when the key is missing.
    qint32 GetInteger() const;
    // The stored value; the text of Default when the key is missing.
    QString GetString() const;
    // 1 when written.
    qint32 SetString(const QString& value) const;
    void DeleteSectionName() const;
    void DeleteKeyName() const;
    // The section's lines in file order followed by one empty element, or an empty list when the
    // section has none.
    QStringList GetSectionValues() const;
    // A section's lines as GetSectionValues gives them.
    static QStringList SectionValues(QStringList lines);
    // Replaces the section's lines (empty elements are skipped); 1 when written.
    qint32 SetSectionValues(const QStringList& lines) const;
    // The same two, pointed first at the given file and section (which the profile then keeps).
    QStringList GetSectionValuesAt(const QString& file, const QString& section);
    qint32 SetSectionValuesAt(const QString& file, const QString& section, const QStringList& lines);

private:
    void requireSection() const;
    void requireKey() const;

    QString fileName_;
    QString sectionName_;
    QString keyName_;
    QVariant default_;
    qint32 fillType_ = 0;
};
