#pragma once

#include <QString>

// Owned by each conversion core: the edition the driver hands over before each stage, and the column
// filters of the list-layout conversion. Edition 0 means not set; the cores' procedures refuse to run
// then.
class cZelkConvertCommon {
public:
    qint32 ConvertEdition() const { return edition_; }
    void setConvertEdition(qint32 edition) { edition_ = edition; }

    // The empty text for a column that the new property list no longer has, else the name.
    QString FilterPropertyListColumn(const QString& name) const;
    // The empty text for an image column, else the name.
    QString FilterImageColumn(const QString& name) const;
    // Rewrites every "[[ tag ]]"-like placeholder to "[[ %tag% ]]" and drops the image, map and
    // original-sheet tags; the text unchanged when the rewrite fails.
    QString NormalizeTemplateTags(const QString& text) const;

private:
    qint32 edition_ = 0;
};
