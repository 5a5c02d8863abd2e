#pragma once

#include <QString>

// Windows paths held as text, byte counts and durations as short Japanese texts, and folder creation.
// The separators are the plain "\" and "." only.

QString AddBackslash(const QString& strPathName);
QString RemoveBackslash(const QString& strPathName);
// The text up to its last "\" (with it when blnOption), or the whole text when it has none.
QString FindPathName(const QString& strFileName, bool blnOption);
// The file name without folder and extension.
QString FindFileName(const QString& strFileName);
// The text from its last "." (with the point when blnOption), or the whole text when it has none.
QString FindExtension(const QString& strFileName, bool blnOption);
QString StripPath(const QString& strPathName);
QString VBRemoveExtension(const QString& strFileName);
QString VBRenameExtension(const QString& strFileName, const QString& strExt);
QString VBFindFolderName(const QString& strPathName);
bool VBIsUNC(const QString& strPathName);
bool VBIsURL(const QString& strURL);
// The tail of strFirst from the first strSrch; blnOption compares exactly, else without regard to case.
QString VBStrStr(const QString& strFirst, const QString& strSrch, bool blnOption);

// "512 ﾊﾞｲﾄ", "0.5 KB", "1. MB": a unit is chosen when the size exceeds half of it. Error 6 from
// about 32,767.5 TB on.
QString FormatKBSize(qint64 curByteSize);
// "2秒", "1分2秒", "1時間1分".
QString FromTimeInterval(qint32 lngMiliSecond);

// Creates the folder and its missing parents. True when an error stopped it, after the error box.
bool MakeSureDirectoryPathExists(const QString& strPathName);
