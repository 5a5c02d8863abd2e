#pragma once

#include "services/cShlwVB.h"

#include <QString>

namespace jet {
class Database;
}

// The rules that tie a property's pictures to their image slot (0 to 28), their folder and their
// file names. Number is the property number, Index the slot, Class the property's class, Up whether
// it is published on the web, Member (non-zero) whether only for members.
class cImageObject {
public:
    cImageObject();

    qint32 ControlImageCount() const { return 28; }
    void setAPLSourcePath(const QString& value);
    qint32 MaxImageCount() const { return maxImageCount_; }
    void setMaxImageCount(qint32 value) { maxImageCount_ = value; }
    qint32 SymbolIndex() const { return symbolIndex_; }
    void setSymbolIndex(qint32 value);
    const QString& SymbolString() const { return symbolString_; }

    const QString& PLANSourcePath() const { return planPath_; }
    void setPLANSourcePath(const QString& value);
    const QString& DRAWSourcePath() const { return drawPath_; }
    void setDRAWSourcePath(const QString& value);
    const QString& JPEGSourcePath() const { return jpegPath_; }
    void setJPEGSourcePath(const QString& value);
    const QString& HTMLSourcePath() const { return htmlPath_; }
    void setHTMLSourcePath(const QString& value);
    const QString& MEMBERSourcePath() const { return memberPath_; }
    void setMEMBERSourcePath(const QString& value);
    const QString& ICONSourcePath() const { return iconPath_; }
    void setICONSourcePath(const QString& value);
    const QString& TEMPSourcePath() const { return tempPath_; }
    void setTEMPSourcePath(const QString& value);

    // The next free display order of the property's pictures of a kind; 0 with nCancel set when the
    // floor plans are full.
    qint32 PhotoIndexSrch(jet::Database& dbwk, qint32 m_Number, qint32 nMode, bool& nCancel) const;
    qint32 Photo_GroupGet(qint32 Index) const;
    qint32 Photo_OrderNumber(qint32 Index) const;
    // The slot of a kind and display order as decimal text; the empty text for an unknown kind; error 6
    // when an absurd display order puts the slot beyond a Long. Needs no paths: no object is made for it.
    static QString PictureFolder(qint16 intKokai, qint32 lngOrder);
    QString PhotoFolderPath(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const;

    QString PlanName(qint32 Number, qint32 Index) const;
    QString PlanPath(qint32 Number, qint32 Index) const;
    QString DrawName(qint32 Number) const;
    QString DrawPath(qint32 Number) const;
    QString ImageName(qint32 Number, qint32 Index) const;
    QString ImageNumberName(qint32 nSyu, qint32 nOrder) const;
    QString ImagePath(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const;

    QString MakeMoviePath(const QString& SourceFile, qint32 Number, qint32 Class, bool Up,
                          qint32 Member) const;
    QString MovieName(qint32 Number, qint32 Class, bool Up, qint32 Member) const;
    // The panorama page when there is one, else the movie file (the movie folder when none exists).
    QString MoviePath(qint32 Number, qint32 Class, bool Up, qint32 Member) const;
    QString GetGoPanoDirPath(qint32 Number, qint32 Class, bool Up, qint32 Member) const;
    bool IsGoPanoHTML(qint32 Number, qint32 Class, bool Up, qint32 Member) const;
    QString MakeBrowsePath(const QString& SourceFile, qint32 Number, qint32 Class, bool Up,
                           qint32 Member) const;
    QString BrowseName(qint32 Number, qint32 Class, bool Up, qint32 Member) const;
    QString BrowsePath(qint32 Number, qint32 Class, bool Up, qint32 Member) const;

    QString GetUpdateTime(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const;
    // True when the slot's file is missing.
    bool Check(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const;
    void MovingThumsData(qint32 Number, qint32 Index, qint32 nClass, bool HpUp, qint32 Kaiin, bool oldHpUp,
                         qint32 oldKaiin) const;
    // Both return True when they failed, after their error box.
    bool ReadTextStream(const QString& fileName, QString& TargetText) const;
    bool WriteTextStream(const QString& fileName, const QString& TargetText, bool Force) const;

    bool MatchCheck(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const;
    QString MatchImagePath(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const;
    QString MatchImageName(qint32 Number, qint32 Index) const;

private:
    QString folderFor(qint32 Class, bool Up, qint32 Member) const;
    QString slotFolder(qint32 Index, qint32 Class, bool Up, qint32 Member) const;
    QString movieFolder(qint32 Number, qint32 Class, bool Up, qint32 Member) const;
    QString findInMovieFolder(const QString& pattern, qint32 Number, qint32 Class, bool Up,
                              qint32 Member) const;
    QString slotFile(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member, bool match) const;
    void moveReplacing(const QString& from, const QString& to) const;
    void updateDrawing(qint32 Number, const QString& oldPath, const QString& newPath) const;
    QString relativeToBase(const QString& path) const;

    cShlwVB shlw_;
    QString basePath_;
    QString planPath_;
    QString drawPath_;
    QString jpegPath_;
    QString htmlPath_;
    QString memberPath_;
    QString iconPath_;
    QString tempPath_;
    qint32 symbolIndex_ = -1;
    QString symbolString_;
    qint32 maxImageCount_ = 0;
};
