/*
 * Builds the names and paths of the pictures, plans, drawings and movies kept for a number, and
 * moves the files when their folder changes. A path is joined from the base path, a folder chosen
 * by slot and flags, and usually a slot subfolder and a name; the joins rely on the trailing
 * backslash that the setters add. Slots 3 and 10 are special: slotFile sends them to the drawing
 * and the movie, and the time and existence checks go through it. MovingThumsData compares the
 * path under the old flags with the one under the new, moves the file and corrects its entry in
 * the drawing.
 */
#include "db/cImageObject.h"

#include "db/cFileOperation.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/TextFile.h"
#include "platform/jet/Database.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/IMessageBox.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/cPrivateProfile.h"

#include <limits>

namespace {

// Slot 10 lives in a folder named a, not 10; PhotoFolderPath spells the same exception out for
// itself.
const QString kMovieFolder = QStringLiteral("a\\");

QString number(qint32 n) {
    return QString::number(n);
}

// A display order plus a slot offset, in 64 bits; beyond a Long it is the overflow error, as in VB.
QString offsetSlot(qint32 order, qint32 offset) {
    constexpr long kOverflow = 6;
    const qint64 slot = qint64(order) + offset;
    // The sum is made in 64 bits so that it can be tested at all: 2147483640 plus 8 is 2147483648,
    // one more than a Long holds.
    if (slot > std::numeric_limits<qint32>::max() || slot < std::numeric_limits<qint32>::min())
        vb::raise(kOverflow, QStringLiteral("cImageObject"));
    return QString::number(slot);
}

// Slots whose pictures always lie in the folder of pictures that are not on the web.
bool isFixedSlot(qint32 index) {
    // The flags do not affect the folder of these slots, which is why MovingThumsData has nothing
    // to move for them.
    return index == 0 || index == 3 || index == 9;
}

const char* const kSymbols[] = {"k", "m", "t", "z", "i"};

// The extension of a file name from its last point, lower case; none when the name has no point.
QString lowerExtension(const QString& file) {
    const int slash = vb::InStrRev(file, QStringLiteral("\\"));
    const int point = vb::InStrRev(file, QStringLiteral("."));
    // The point must come after the last backslash, or a point in a folder name would count: in
    // a.b\file it stands at 2 and the backslash at 4, so there is no extension. The result
    // includes the point, as in .jpg.
    return point > slash ? vb::LCase(vb::Mid(file, point)) : QString();
}

}  // namespace

// The program's own folder is the base until setAPLSourcePath replaces it.
cImageObject::cImageObject() : basePath_(shlw_.VBAddBackslash(ProgramFolder())) {}

void cImageObject::setAPLSourcePath(const QString& value) {
    basePath_ = shlw_.VBAddBackslash(value);
}

void cImageObject::setSymbolIndex(qint32 value) {
    // An index outside the table clears the prefix instead of failing: 2 gives t, while 5 or -1
    // gives an empty prefix.
    symbolIndex_ = value;
    symbolString_ =
        value >= 0 && value < qint32(std::size(kSymbols)) ? QString::fromLatin1(kSymbols[value]) : QString();
}

void cImageObject::setPLANSourcePath(const QString& value) {
    // The plan, drawing, JPEG, HTML and member folders are given relative to basePath_, because
    // the path builders put it in front of them.
    planPath_ = shlw_.VBAddBackslash(value);
}
void cImageObject::setDRAWSourcePath(const QString& value) {
    drawPath_ = shlw_.VBAddBackslash(value);
}
void cImageObject::setJPEGSourcePath(const QString& value) {
    jpegPath_ = shlw_.VBAddBackslash(value);
}
void cImageObject::setHTMLSourcePath(const QString& value) {
    htmlPath_ = shlw_.VBAddBackslash(value);
}
void cImageObject::setMEMBERSourcePath(const QString& value) {
    memberPath_ = shlw_.VBAddBackslash(value);
}
void cImageObject::setICONSourcePath(const QString& value) {
    iconPath_ = shlw_.VBAddBackslash(value);
}
void cImageObject::setTEMPSourcePath(const QString& value) {
    tempPath_ = shlw_.VBAddBackslash(value);
}

qint32 cImageObject::PhotoIndexSrch(jet::Database& dbwk, qint32 m_Number, qint32 nMode, bool& nCancel) const {
    jet::Recordset rs =
        dbwk.OpenRecordset(QStringLiteral("SELECT MAX(表示順) FROM 画像マスタ WHERE 物件番号=") +
                           number(m_Number) + QStringLiteral(" AND 種類=") + number(nMode));
    // MAX returns a row holding Null when no picture matches, so both this and an empty recordset
    // count as order 0. The value is taken before the recordset closes.
    const QVariant highest = rs.Eof() ? vb::Null() : rs.Fields(0).Value();
    rs.Close();
    const qint32 order = vb::IsNull(highest) ? 0 : highest.toInt();
    // Kind 1 has four places, slots 1, 2, 11 and 12. The highest order is tested, not the number
    // of pictures, so orders 1 and 4 alone already refuse a new one. nCancel is set here but never
    // cleared, so the caller must start it as false.
    if (nMode == 1 && order >= 4) {
        nCancel = true;
        MessageBoxService().Show(
            QStringLiteral("画像の登録数が限界に達しているか、最大数まで登録されています\r\n"
                           "画像登録箇所に歯抜けがある場合は、物件マスタから登録してください"),
            IMessageBox::vbCritical, QStringLiteral("画像保存"));
        return 0;
    }
    return order + 1;
}

namespace {

// The kinds 0 to 5 are the same numbers that PictureFolder and ImageNumberName switch on.
struct SlotUse {
    qint32 kind;
    qint32 order;
};

// Kind and display order of slots 0 to 12; every later slot holds photo (slot - 7).
const SlotUse kFirstSlots[] = {
    {0, 1}, {1, 1}, {1, 2}, {3, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {4, 1}, {5, 1}, {1, 3}, {1, 4},
};

SlotUse slotUse(qint32 index) {
    if (index >= 0 && index < qint32(std::size(kFirstSlots))) return kFirstSlots[index];
    // Slot 8 holds photo 5 and slot 13 goes on with photo 6, since 13 - 7 is 6. Negative slots
    // also end here and get an order below zero.
    return {2, index - 7};
}

}  // namespace

qint32 cImageObject::Photo_GroupGet(qint32 Index) const {
    return slotUse(Index).kind;
}

qint32 cImageObject::Photo_OrderNumber(qint32 Index) const {
    return slotUse(Index).order;
}

// Turns kind and order back into a slot number, the reverse of kFirstSlots and slotUse; a change
// to one needs the same change in the other.
QString cImageObject::PictureFolder(qint16 intKokai, qint32 lngOrder) {
    switch (intKokai) {
        case 0:
            return number(0);
        case 1:
            // Orders 1 and 2 are slots 1 and 2; order 3 moves to slot 11 and order 4 to slot 12.
            return lngOrder == 1 || lngOrder == 2 ? number(lngOrder) : offsetSlot(lngOrder, 8);
        case 2:
            // Photos 1 to 5 take slots 4 to 8, and photo 6 continues at 13, past the slots used by
            // other kinds.
            return offsetSlot(lngOrder, lngOrder >= 1 && lngOrder <= 5 ? 3 : 7);
        case 3:
            return number(3);
        case 4:
            return number(9);
        case 5:
            return number(10);
        default:
            return QString();
    }
}

QString cImageObject::folderFor(qint32 Class, bool Up, qint32 Member) const {
    // Class 0 together with Up leads to the web folders, where a nonzero Member picks the member
    // folder. Any other combination stays in the JPEG folder.
    if (Class != 0 || !Up) return jpegPath_;
    return Member != 0 ? memberPath_ : htmlPath_;
}

QString cImageObject::slotFolder(qint32 Index, qint32 Class, bool Up, qint32 Member) const {
    return isFixedSlot(Index) ? jpegPath_ : folderFor(Class, Up, Member);
}

QString cImageObject::PhotoFolderPath(qint32 Number, qint32 Index, qint32 Class, bool Up,
                                      qint32 Member) const {
    // The folder comes back without a trailing backslash, unlike the parts it is joined from.
    Q_UNUSED(Number);
    return basePath_ + slotFolder(Index, Class, Up, Member) +
           (Index == 10 ? QStringLiteral("a") : number(Index));
}

QString cImageObject::PlanName(qint32 Number, qint32 Index) const {
    // With prefix k, number 12 and index 3 the name is k12p3.zch.
    return symbolString_ + number(Number) + QLatin1Char('p') + number(Index) + QStringLiteral(".zch");
}

QString cImageObject::PlanPath(qint32 Number, qint32 Index) const {
    return basePath_ + planPath_ + number(Index) + QLatin1Char('\\') + PlanName(Number, Index);
}

QString cImageObject::DrawName(qint32 Number) const {
    return symbolString_ + number(Number) + QStringLiteral("p3.txt");
}

QString cImageObject::DrawPath(qint32 Number) const {
    // Drawings lie directly in their folder, without a subfolder per slot; the p3 in the name
    // marks the slot.
    return basePath_ + drawPath_ + DrawName(Number);
}

QString cImageObject::ImageName(qint32 Number, qint32 Index) const {
    return symbolString_ + number(Number) + QLatin1Char('p') + number(Index) + QStringLiteral(".jpg");
}

QString cImageObject::ImageNumberName(qint32 nSyu, qint32 nOrder) const {
    // Kinds 1 and 2 show the order because they can have several pictures; the others have one
    // place each.
    switch (nSyu) {
        case 0:
            return QStringLiteral("原紙");
        case 1:
            return QStringLiteral("間取") + number(nOrder);
        case 2:
            return QStringLiteral("写真") + number(nOrder);
        case 3:
            return QStringLiteral("図面");
        case 4:
            return QStringLiteral("地図");
        case 5:
            return QStringLiteral("動画");
        default:
            return QString();
    }
}

QString cImageObject::ImagePath(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const {
    // With base C:\app\, folder jpeg\, prefix k, number 12 and slot 4 the path is
    // C:\app\jpeg\4\k12p4.jpg.
    return basePath_ + slotFolder(Index, Class, Up, Member) + number(Index) + QLatin1Char('\\') +
           ImageName(Number, Index);
}

QString cImageObject::movieFolder(qint32 Number, qint32 Class, bool Up, qint32 Member) const {
    Q_UNUSED(Number);
    return basePath_ + folderFor(Class, Up, Member) + kMovieFolder;
}

QString cImageObject::MakeMoviePath(const QString& SourceFile, qint32 Number, qint32 Class, bool Up,
                                    qint32 Member) const {
    // The extension follows the source file, so clip.MP4 for number 12 with prefix k is named
    // k12pa.mp4.
    return movieFolder(Number, Class, Up, Member) + symbolString_ + number(Number) + QStringLiteral("pa") +
           lowerExtension(SourceFile);
}

QString cImageObject::MakeBrowsePath(const QString& SourceFile, qint32 Number, qint32 Class, bool Up,
                                     qint32 Member) const {
    return movieFolder(Number, Class, Up, Member) + symbolString_ + number(Number) + QStringLiteral("pax") +
           lowerExtension(SourceFile);
}

QString cImageObject::findInMovieFolder(const QString& pattern, qint32 Number, qint32 Class, bool Up,
                                        qint32 Member) const {
    cFileOperation search;
    search.setFilePath(movieFolder(Number, Class, Up, Member) + symbolString_ + number(Number) + pattern);
    return search.Find();
}

QString cImageObject::MovieName(qint32 Number, qint32 Class, bool Up, qint32 Member) const {
    // The point right after pa keeps the browse page, whose name goes on with pax, out of the
    // match.
    return findInMovieFolder(QStringLiteral("pa.*"), Number, Class, Up, Member);
}

QString cImageObject::MoviePath(qint32 Number, qint32 Class, bool Up, qint32 Member) const {
    // A panorama page takes precedence over a movie file when both exist.
    if (IsGoPanoHTML(Number, Class, Up, Member)) {
        return shlw_.VBAddBackslash(GetGoPanoDirPath(Number, Class, Up, Member)) +
               QStringLiteral("gopano.html");
    }
    // When no movie is found the name is empty and the result is the folder itself, not an empty
    // text.
    return movieFolder(Number, Class, Up, Member) + MovieName(Number, Class, Up, Member);
}

QString cImageObject::GetGoPanoDirPath(qint32 Number, qint32 Class, bool Up, qint32 Member) const {
    return movieFolder(Number, Class, Up, Member) + number(Number) + QStringLiteral("gopano");
}

bool cImageObject::IsGoPanoHTML(qint32 Number, qint32 Class, bool Up, qint32 Member) const {
    return fs::fileExists(shlw_.VBAddBackslash(GetGoPanoDirPath(Number, Class, Up, Member)) +
                          QStringLiteral("gopano.html"));
}

QString cImageObject::BrowseName(qint32 Number, qint32 Class, bool Up, qint32 Member) const {
    return findInMovieFolder(QStringLiteral("pax.htm*"), Number, Class, Up, Member);
}

QString cImageObject::BrowsePath(qint32 Number, qint32 Class, bool Up, qint32 Member) const {
    return movieFolder(Number, Class, Up, Member) + BrowseName(Number, Class, Up, Member);
}

QString cImageObject::slotFile(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member,
                               bool match) const {
    // Slots 3 and 10 ignore match: the drawing and the movie have the same path for both kinds of
    // check.
    if (Index == 3) return DrawPath(Number);
    if (Index == 10) return MoviePath(Number, Class, Up, Member);
    return match ? MatchImagePath(Number, Index, Class, Up, Member)
                 : ImagePath(Number, Index, Class, Up, Member);
}

QString cImageObject::GetUpdateTime(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const {
    try {
        const QString path = slotFile(Number, Index, Class, Up, Member, false);
        if (path.isEmpty() || !fs::fileExists(path)) return QString();
        return fs::lastWriteTime(path).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    } catch (const vb::VbError&) {
        // A failure while reading the time looks the same to the caller as a file that does not
        // exist.
        return QString();
    }
}

bool cImageObject::Check(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const {
    const QString path = slotFile(Number, Index, Class, Up, Member, false);
    // True means that the file is missing, not that it is present.
    return !path.isEmpty() && !fs::fileExists(path);
}

bool cImageObject::MatchCheck(qint32 Number, qint32 Index, qint32 Class, bool Up, qint32 Member) const {
    const QString path = slotFile(Number, Index, Class, Up, Member, true);
    return !path.isEmpty() && !fs::fileExists(path);
}

QString cImageObject::MatchImageName(qint32 Number, qint32 Index) const {
    // The name has no symbol prefix, and indexes from 15 on are lowered by two: number 12 with
    // index 15 gives 12p13.jpg.
    return number(Number) + QLatin1Char('p') + number(Index >= 15 ? Index - 2 : Index) +
           QStringLiteral(".jpg");
}

QString cImageObject::MatchImagePath(qint32 Number, qint32 Index, qint32 Class, bool Up,
                                     qint32 Member) const {
    // The folder number is lowered in the same way as the number in the name, so the two must
    // change together.
    return basePath_ + slotFolder(Index, Class, Up, Member) + number(Index >= 15 ? Index - 2 : Index) +
           QLatin1Char('\\') + MatchImageName(Number, Index);
}

void cImageObject::moveReplacing(const QString& from, const QString& to) const {
    // An existing target is removed first to make room for the move. Callers must rule out that
    // both paths name the same file, because it would then be deleted before it could be moved.
    if (fs::fileExists(to)) fs::deleteFile(to);
    fs::moveFile(from, to);
}

void cImageObject::MovingThumsData(qint32 Number, qint32 Index, qint32 nClass, bool HpUp, qint32 Kaiin,
                                   bool oldHpUp, qint32 oldKaiin) const {
    if (Index < 0 || isFixedSlot(Index)) return;
    if (Index == 10) {
        // The movie file itself, never the panorama page that MoviePath prefers.
        const QString movie = MovieName(Number, nClass, oldHpUp, oldKaiin);
        if (!movie.isEmpty()) {
            const QString from = movieFolder(Number, nClass, oldHpUp, oldKaiin) + movie;
            // The new name takes its extension from the file that was found, so the move changes
            // the folder and keeps the type.
            const QString to = MakeMoviePath(from, Number, nClass, HpUp, Kaiin);
            // Flags can change without changing the folder; equal paths must not reach
            // moveReplacing.
            if (vb::StrComp(from, to, vb::Compare::Text) != 0) moveReplacing(from, to);
        }
        const QString page = BrowseName(Number, nClass, oldHpUp, oldKaiin);
        if (!page.isEmpty()) {
            const QString from = movieFolder(Number, nClass, oldHpUp, oldKaiin) + page;
            const QString to = MakeBrowsePath(from, Number, nClass, HpUp, Kaiin);
            if (vb::StrComp(from, to, vb::Compare::Text) != 0) moveReplacing(from, to);
        }
        return;
    }
    const QString from = ImagePath(Number, Index, nClass, oldHpUp, oldKaiin);
    if (!fs::fileExists(from)) return;
    const QString to = ImagePath(Number, Index, nClass, HpUp, Kaiin);
    if (vb::StrComp(from, to, vb::Compare::Text) == 0) return;
    const QString folder = vb::Left(to, vb::InStrRev(to, QStringLiteral("\\")));
    // The slot's folder may not exist yet under the new location, and the move needs it.
    if (!fs::folderExists(folder)) fs::createFolder(folder);
    moveReplacing(from, to);
    // The drawing refers to pictures by path, so its entry is corrected once the file has really
    // moved.
    updateDrawing(Number, from, to);
}

QString cImageObject::relativeToBase(const QString& path) const {
    // With base C:\app\, 7 characters long, the path C:\app\jpeg\4\k12p4.jpg is cut from position
    // 8 and gives jpeg\4\k12p4.jpg. A path outside the base is returned whole.
    if (vb::StrComp(vb::Left(path, vb::Len(basePath_)), basePath_, vb::Compare::Text) == 0) {
        return vb::Mid(path, vb::Len(basePath_) + 1);
    }
    return path;
}

void cImageObject::updateDrawing(qint32 Number, const QString& oldPath, const QString& newPath) const {
    cPrivateProfile drawing;
    drawing.setFileName(DrawPath(Number));
    // A number without a drawing has no entry to correct.
    if (!fs::fileExists(drawing.fileName())) return;
    const QString oldRelative = relativeToBase(oldPath);
    drawing.setSectionName(QStringLiteral("Global"));
    drawing.setKeyName(QStringLiteral("Count"));
    drawing.setDefault(0);
    const qint32 count = drawing.GetInteger();
    // Key and default are set once for the loop, which changes just the section. An object without
    // a File entry reads as empty and is passed over.
    drawing.setKeyName(QStringLiteral("File"));
    drawing.setDefault(QString());
    for (qint32 i = 1; i <= count; ++i) {
        drawing.setSectionName(QStringLiteral("Object-") + number(i));
        QString file = drawing.GetString();
        // Entries may begin with a backslash, which relativeToBase does not produce; dropping it
        // lets the two be compared.
        if (file.startsWith(QLatin1Char('\\'))) file = file.mid(1);
        if (!file.isEmpty() && vb::StrComp(file, oldRelative, vb::Compare::Text) == 0) {
            drawing.SetString(relativeToBase(newPath));
            // The search ends at the first match, so one entry is rewritten per move.
            return;
        }
    }
}

bool cImageObject::ReadTextStream(const QString& fileName, QString& TargetText) const {
    try {
        TargetText = fs::readTextFile(fileName, text::Encoding::Cp932);
        // False means success and true means that an error was shown. On failure TargetText keeps
        // its earlier content, as the assignment is not reached.
        return false;
    } catch (const vb::VbError& error) {
        ShowErrorBox(error);
        return true;
    }
}

bool cImageObject::WriteTextStream(const QString& fileName, const QString& TargetText, bool Force) const {
    try {
        // Without Force a missing file is an error and is not created; it is raised inside the try
        // so that it is shown like a failed write.
        if (!Force && !fs::fileExists(fileName)) vb::raise(53, fileName);
        fs::writeTextFile(fileName, TargetText, text::Encoding::Cp932);
        return false;
    } catch (const vb::VbError& error) {
        ShowErrorBox(error);
        return true;
    }
}
