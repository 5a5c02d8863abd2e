#pragma once

#include "platform/profile/SectionValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace profile {

// One INI file held in memory, read and edited with the private-profile rules: section and key names
// match without regard to ASCII case and the first occurrence wins. Every line keeps its original bytes
// until an edit replaces it, so a rewrite changes only the lines it must.
// Names and values holding CR or LF are refused with error 5, as is a write that would read back as
// something else (a "]" in a section name, a "=" in a key, a key starting with "[" or ";", a section
// line starting with "[").
class IniDocument {
public:
    // The source of the errors it raises.
    static const QString kErrorSource;

    // Splits into lines and decodes each; LF, CR LF and a lone CR each end a line (a lone CR is written
    // back as CR LF). A file starting with a UTF-8 byte-order mark is read as UTF-8 without the mark
    // (a line of it that is not UTF-8 as CP932) and written back as CP932.
    static IniDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    // The value with blanks and tabs trimmed and one pair of outer quotes removed; the default when the
    // section or the key is missing.
    QString stringValue(const QString& section, const QString& key, const QString& defaultValue) const;
    // Optional sign and leading digits ("12ab" is 12, "abc" 0); the default when missing or empty.
    int intValue(const QString& section, const QString& key, int defaultValue) const;
    // Every line of the section but empty ones, trimmed, in file order (comments and duplicates too).
    QStringList sectionLines(const QString& section) const;
    // The section's values, for many reads of it (see SectionValues).
    SectionValues sectionValues(const QString& section) const;
    // The names of the sections in file order, each once, as first spelt.
    QStringList sectionNames() const;

    // Whether the document holds text (more than blank lines and comments) but no section, so that no
    // read finds anything in it.
    bool lacksSections() const;

    // Each edit returns whether the document changed.
    // Updates the first occurrence in place, else adds the key after the section's last entry, else
    // appends the section at the end.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Replaces the section's content by the lines (empty lines skipped) where it stood; blank lines that
    // separate it from the next section stay. A missing section is appended, an empty list leaves only
    // the header.
    bool setSectionLines(const QString& section, const QStringList& lines);
    // Removes every line of the key in the section.
    bool removeKey(const QString& section, const QString& key);
    // Removes every section of that name with its lines.
    bool removeSection(const QString& section);

private:
    friend class SectionValues;

    // A key as SectionValues holds it; a key holding CR or LF is refused.
    static QString foldedKey(const QString& key);
    static int parseInt(QStringView s);

    enum class Kind { Blank, Comment, Header, Entry, Other };

    struct Line {
        QByteArray raw;  // bytes without the line ending, as read or as encoded after an edit
        QString text;
        QByteArray ending;
        Kind kind = Kind::Blank;
        QString name;            // section name of a header, trimmed key of an entry
        qsizetype valueAt = -1;  // index after the "=" of an entry
    };

    static IniDocument fromUtf8(const QByteArray& bytes);
    void appendRead(const QByteArray& raw, const QString& text, const QByteArray& ending);
    static Line makeLine(const QByteArray& raw, const QString& text, const QByteArray& ending);
    Line newLine(const QString& text) const;
    // A text as a line of the file (without its ending), and what a section line's checks need of the
    // text as given.
    struct Made {
        Line line;
        bool breaks = false;   // holds CR or LF
        bool bracket = false;  // starts with "[" after blanks
        bool blank = false;    // nothing but blanks
    };
    static const Made& made(const QString& text);

    qsizetype findSection(const QString& name, qsizetype from = 0) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findEntry(qsizetype header, const QString& key) const;
    void insertLines(qsizetype at, const QVector<Line>& lines);
    void replaceLines(qsizetype from, qsizetype to, QVector<Line>&& lines);
    void appendSection(const QString& section, const QVector<Line>& body);

    QVector<Line> lines_;
    QByteArray newline_ = "\r\n";  // of new lines: the first line end read, else CR LF
    bool newlineSeen_ = false;
};

}  // namespace profile
