/*
 * Gives the free functions of mShlwVB an object form: each member passes its arguments on
 * unchanged and returns the result as it comes. No state is kept between calls, so the rules for
 * missing separators, rounding and errors are those of the free functions.
 */
#include "services/cShlwVB.h"

#include "services/mShlwVB.h"

QString cShlwVB::VBAddBackslash(const QString& strPathName) const {
    return AddBackslash(strPathName);
}
QString cShlwVB::VBRemoveBackslash(const QString& strPathName) const {
    return RemoveBackslash(strPathName);
}
QString cShlwVB::VBFindPathName(const QString& strFileName, bool blnOption) const {
    return FindPathName(strFileName, blnOption);
}
QString cShlwVB::VBFindFileName(const QString& strFileName) const {
    return FindFileName(strFileName);
}
QString cShlwVB::VBFindExtension(const QString& strFileName, bool blnOption) const {
    return FindExtension(strFileName, blnOption);
}
QString cShlwVB::VBRemoveExtension(const QString& strFileName) const {
    // The leading :: is required. Inside the class the plain name finds this member first, so the
    // call would recurse without end instead of reaching the free function.
    return ::VBRemoveExtension(strFileName);
}
QString cShlwVB::VBRenameExtension(const QString& strFileName, const QString& strExt) const {
    return ::VBRenameExtension(strFileName, strExt);
}
QString cShlwVB::VBStripPath(const QString& strPathName) const {
    return StripPath(strPathName);
}
QString cShlwVB::VBFindFolderName(const QString& strPathName) const {
    return ::VBFindFolderName(strPathName);
}
bool cShlwVB::VBIsUNC(const QString& strPathName) const {
    return ::VBIsUNC(strPathName);
}
bool cShlwVB::VBIsURL(const QString& strURL) const {
    return ::VBIsURL(strURL);
}
QString cShlwVB::VBFormatKBSize(qint64 curByteSize) const {
    return FormatKBSize(curByteSize);
}
QString cShlwVB::VBFromTimeInterval(qint32 lngMiliSecond) const {
    return FromTimeInterval(lngMiliSecond);
}
QString cShlwVB::VBStrStr(const QString& strFirst, const QString& strSrch, bool blnOption) const {
    return ::VBStrStr(strFirst, strSrch, blnOption);
}
bool cShlwVB::VBMakeSureDirectoryPathExists(const QString& strPathName) const {
    // The result keeps its inverted sense: true means that an error stopped the creation and its
    // box was already shown.
    return MakeSureDirectoryPathExists(strPathName);
}
