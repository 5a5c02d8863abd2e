#pragma once

#include <QHash>
#include <QString>

namespace profile {

class IniDocument;

// One section's values by key, taken from a document once, for a reader that asks for many keys of it:
// each read answers as the document's stringValue and intValue would, without searching the document
// again. A key holding CR or LF is refused with error 5, named as the file's reads name it.
class SectionValues {
public:
    QString stringValue(const QString& key, const QString& defaultValue) const;
    int intValue(const QString& key, int defaultValue) const;

    // A key checked and folded once, for reads of the same key in several sections of one file; a key
    // holding CR or LF is refused here as a read of this section would refuse it.
    class Key {
        friend class SectionValues;
        QString folded_;
    };
    Key key(const QString& key) const;
    int intValue(const Key& key, int defaultValue) const;

private:
    friend class IniDocument;
    friend SectionValues getSectionValues(const QString& file, const QString& section);

    // Where a value lies in the text of its line: taking a section copies no value, and a number is
    // read where it stands.
    struct Value {
        QString line;
        qsizetype from = 0;
        qsizetype length = 0;
        QStringView view() const { return QStringView(line).mid(from, length); }
    };
    const Value* find(const Key& key) const;

    // Keys trimmed and with ASCII letters in upper case; the first occurrence of a key is kept.
    QHash<QString, Value> values_;
    QString file_;
    QString section_;
};

}  // namespace profile
