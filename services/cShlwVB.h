/*
 * Declares a stateless front for the path and text functions of mShlwVB. The members are const and
 * the class has no fields, so one instance serves as well as another and calls may come in any
 * order.
 */
#pragma once

#include <QString>

// The path, size and duration functions as members, for the callers that hold an instance.
class cShlwVB {
public:
    QString VBAddBackslash(const QString& strPathName) const;
    QString VBRemoveBackslash(const QString& strPathName) const;
    // With blnOption the result keeps its closing backslash: "C:\a\b.txt" gives "C:\a\", otherwise
    // "C:\a".
    QString VBFindPathName(const QString& strFileName, bool blnOption) const;
    QString VBFindFileName(const QString& strFileName) const;
    QString VBFindExtension(const QString& strFileName, bool blnOption) const;
    QString VBRemoveExtension(const QString& strFileName) const;
    QString VBRenameExtension(const QString& strFileName, const QString& strExt) const;
    QString VBStripPath(const QString& strPathName) const;
    QString VBFindFolderName(const QString& strPathName) const;
    bool VBIsUNC(const QString& strPathName) const;
    bool VBIsURL(const QString& strURL) const;
    QString VBFormatKBSize(qint64 curByteSize) const;
    QString VBFromTimeInterval(qint32 lngMiliSecond) const;
    QString VBStrStr(const QString& strFirst, const QString& strSrch, bool blnOption) const;
    // Returns true on failure, not on success.
    bool VBMakeSureDirectoryPathExists(const QString& strPathName) const;
};
