/*
 * Works on paths purely as text, formats sizes and durations, and creates folder chains. The path
 * functions build on one another: splitting off a name starts from the last backslash, and
 * renaming an extension first removes the old one. Only the folder creation touches the file
 * system, and it reports its errors itself instead of letting them reach the caller.
 */
#include "services/mShlwVB.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"

#include <QStringList>
#include <cmath>

namespace {

const QChar kBackslash = u'\\';
const QChar kPoint = u'.';

// "C:" for a drive path, "\\server\share" for a network path, else nothing.
QString drivePart(const QString& path) {
    if (path.startsWith(QStringLiteral("\\\\"))) {
        const qsizetype serverEnd = path.indexOf(kBackslash, 2);
        const qsizetype shareEnd = serverEnd < 0 ? -1 : path.indexOf(kBackslash, serverEnd + 1);
        // "\\srv\share\a\" gives "\\srv\share"; without a backslash after the share the whole path
        // counts as the drive part.
        return shareEnd < 0 ? path : path.left(shareEnd);
    }
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) return path.left(2);
    return QString();
}

struct Unit {
    int power;
    const char* suffix;
};
// Must run from largest to smallest, because FormatKBSize takes the first unit that fits.
const Unit kUnits[] = {{4, " TB"}, {3, " GB"}, {2, " MB"}, {1, " KB"}};

}  // namespace

QString AddBackslash(const QString& strPathName) {
    return strPathName.endsWith(kBackslash) ? strPathName : strPathName + kBackslash;
}

QString RemoveBackslash(const QString& strPathName) {
    return strPathName.endsWith(kBackslash) ? strPathName.chopped(1) : strPathName;
}

QString FindPathName(const QString& strFileName, bool blnOption) {
    const qsizetype pos = strFileName.lastIndexOf(kBackslash);
    if (pos < 0) return strFileName;
    return strFileName.left(blnOption ? pos + 1 : pos);
}

QString FindFileName(const QString& strFileName) {
    // The folder goes first, so that a point in a folder name is not taken for the extension's:
    // "C:\a.b\c" gives "c".
    const QString name = StripPath(strFileName);
    const qsizetype pos = name.lastIndexOf(kPoint);
    return pos < 0 ? name : name.left(pos);
}

QString FindExtension(const QString& strFileName, bool blnOption) {
    const qsizetype pos = strFileName.lastIndexOf(kPoint);
    if (pos < 0) return strFileName;
    return strFileName.mid(blnOption ? pos : pos + 1);
}

QString StripPath(const QString& strPathName) {
    // Without a backslash lastIndexOf gives -1, so the text is taken from 0, that is, whole.
    return strPathName.mid(strPathName.lastIndexOf(kBackslash) + 1);
}

QString VBRemoveExtension(const QString& strFileName) {
    const qsizetype pos = strFileName.lastIndexOf(kPoint);
    return pos < 0 ? strFileName : strFileName.left(pos);
}

QString VBRenameExtension(const QString& strFileName, const QString& strExt) {
    return VBRemoveExtension(strFileName) + kPoint + strExt;
}

QString VBFindFolderName(const QString& strPathName) {
    // The closing backslash has to go first, or "C:\a\b\" would give the empty text instead of
    // "b".
    return StripPath(RemoveBackslash(strPathName));
}

bool VBIsUNC(const QString& strPathName) {
    return strPathName.startsWith(QStringLiteral("\\\\"));
}

bool VBIsURL(const QString& strURL) {
    return strURL.contains(QStringLiteral("://"));
}

QString VBStrStr(const QString& strFirst, const QString& strSrch, bool blnOption) {
    const int pos = vb::InStr(strFirst, strSrch, blnOption ? vb::Compare::Binary : vb::Compare::Text);
    // InStr counts from 1 and gives 0 when nothing is found.
    return pos == 0 ? QString() : vb::Mid(strFirst, pos);
}

QString FormatKBSize(qint64 curByteSize) {
    for (const Unit& unit : kUnits) {
        // 614,400 bytes round to 0 in TB and GB, but are 0.586 MB, which rounds to 1 and gives
        // "0.59 MB".
        const double quotient = double(curByteSize) / std::pow(1024.0, unit.power);
        // The unit test rounds to 16 bits, halves to even: exactly half a unit falls to the next one.
        if (vb::CInt(quotient) >= 1)
            return vb::Format(quotient, "###,##0.##") + QString::fromLatin1(unit.suffix);
    }
    return vb::Format(curByteSize, "###,##0") + QStringLiteral(" ﾊﾞｲﾄ");
}

QString FromTimeInterval(qint32 lngMiliSecond) {
    const double seconds = lngMiliSecond / 1000.0;
    const qint32 s = vb::CLng(seconds);
    // The limit is tested before rounding: 59,700 ms gives "60秒", while 60,400 ms goes on and
    // gives "1分".
    if (seconds <= 60) return QString::number(s) + QStringLiteral("秒");
    const qint32 m = s / 60;
    QString text;
    // Exactly 60 minutes stays "60分"; from 61 on hours are shown and the seconds are dropped.
    if (m > 60) {
        text = QString::number(m / 60) + QStringLiteral("時間");
        if (m % 60 > 0) text += QString::number(m % 60) + QStringLiteral("分");
    } else {
        text = QString::number(m) + QStringLiteral("分");
        if (s % 60 > 0) text += QString::number(s % 60) + QStringLiteral("秒");
    }
    return text;
}

bool MakeSureDirectoryPathExists(const QString& strPathName) {
    const QString path = AddBackslash(strPathName);
    const QString drive = drivePart(path);
    QStringList pieces = path.mid(drive.size() + 1).split(kBackslash);
    // The path ends in a backslash, so the last piece is empty: "C:\a\b\" leaves "a" and "b",
    // creating "C:\a\" and then "C:\a\b\".
    pieces.removeLast();
    QString level = drive + kBackslash;
    try {
        for (const QString& piece : pieces) {
            if (piece.isEmpty()) continue;
            // Extended before the disk is touched, so that the error box names the folder that
            // failed. Folders already created stay.
            level = AddBackslash(level + piece);
            if (!fs::folderExists(level)) fs::createFolder(level);
        }
    } catch (const vb::VbError& e) {
        ShowErrorBox(e, RemoveBackslash(level));
        return true;
    }
    return false;
}
