/*
 * Checks the rules that tie a property's pictures, movies, web pages and drawings to files. A kind
 * and an order give a slot number, and the slot, class and publication flags give the folder and
 * file name; the existence, time and move calls build on those paths. The fixture sets the folders
 * over a temporary installation and replaces the message box, so that errors shown to the user can
 * be read back. Other tests cover text files in the Japanese code page and the next display order
 * taken from a database table.
 */
#include "db/cImageObject.h"

#include "tests/db/PrintQString.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/Database.h"
#include "platform/text/TextCodec.h"
#include "services/ProgramFolder.h"
#include "tests/db/DdlDatabase.h"
#include "tests/fakes/FakeMessageBox.h"
#include "tests/platform/vb/ExpectError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// An image object set up as the database conversion sets it, over a temporary installation.
class ImageRules : public ::testing::Test {
protected:
    void SetUp() override {
        box = FakeMessageBox::install();
        // The other folders are relative to this one.
        image.setAPLSourcePath(dir.windows());
        // With -1 no letter is put before the number in file names, so the tests can expect plain
        // names such as 123p4.jpg.
        image.setSymbolIndex(-1);
        image.setDRAWSourcePath(QStringLiteral("Draw\\"));
        image.setJPEGSourcePath(QStringLiteral("Jpeg\\"));
        image.setHTMLSourcePath(QStringLiteral("Html\\"));
        image.setICONSourcePath(QStringLiteral("Icon\\"));
        image.setTEMPSourcePath(QStringLiteral("Temp\\"));
        image.setPLANSourcePath(QStringLiteral("plan\\"));
        // Given without a closing backslash on purpose: the getter must return it with one, as a
        // later test checks.
        image.setMEMBERSourcePath(QStringLiteral("Html\\") + QStringLiteral("kaiin"));
    }
    // Takes the fake away again, so that it does not stay installed for tests outside this
    // fixture.
    void TearDown() override { SetMessageBoxService(nullptr); }

    // Creates a native file (folders included), spelled as given.
    void touch(const QString& relative, const QByteArray& bytes = "x") {
        const QString path = dir.nativeFile(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A failed assertion returns from this function only, so the calling test goes on without
        // the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString base() const { return dir.windows(); }

    TempDir dir;
    std::shared_ptr<FakeMessageBox> box;
    cImageObject image;
};

}  // namespace

// Kind 1 takes slots 1 and 2, then continues at order + 8, so order 3 gives 11. Kind 2 uses order
// + 3 up to order 5 and order + 7 from 6 on, so 6 gives 13 and 21 gives 28. Order 0 falls under
// the second formula in both kinds, giving 8 and 7. Kinds 0, 3, 4 and 5 have one slot each, and
// unknown kinds give an empty string.
TEST_F(ImageRules, SlotOfKindAndOrder) {
    struct Case {
        qint16 kind;
        qint32 order;
        const char* slot;
    } cases[] = {
        {0, 7, "0"}, {1, 1, "1"}, {1, 2, "2"},  {1, 3, "11"}, {1, 4, "12"},  {1, 5, "13"},
        {1, 0, "8"}, {2, 1, "4"}, {2, 5, "8"},  {2, 6, "13"}, {2, 21, "28"}, {2, 0, "7"},
        {3, 9, "3"}, {4, 1, "9"}, {5, 1, "10"}, {6, 1, ""},   {-1, 1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(image.PictureFolder(c.kind, c.order), QString::fromUtf8(c.slot))
            << c.kind << "/" << c.order;
    }
}

TEST_F(ImageRules, EverySlotMapsBackToItsKindAndOrder) {
    EXPECT_EQ(image.ControlImageCount(), 28);
    // Indexed by slot, not by kind, which is why 間取3 and 間取4 stand between 動画 and 写真6.
    const char* names[] = {"原紙",   "間取1",  "間取2",  "図面",   "写真1",  "写真2",  "写真3",  "写真4",
                           "写真5",  "地図",   "動画",   "間取3",  "間取4",  "写真6",  "写真7",  "写真8",
                           "写真9",  "写真10", "写真11", "写真12", "写真13", "写真14", "写真15", "写真16",
                           "写真17", "写真18", "写真19", "写真20", "写真21"};
    // The bound is inclusive: the count is 28, but slots run from 0 to 28, matching the 29 names.
    for (qint32 slot = 0; slot <= image.ControlImageCount(); ++slot) {
        const qint32 kind = image.Photo_GroupGet(slot);
        const qint32 order = image.Photo_OrderNumber(slot);
        EXPECT_EQ(image.PictureFolder(qint16(kind), order), QString::number(slot)) << slot;
        EXPECT_EQ(image.ImageNumberName(kind, order), QString::fromUtf8(names[slot])) << slot;
    }
    EXPECT_EQ(image.ImageNumberName(6, 1), QString());
}

// The Html folder is used only for class 0 with the publication flag set, and a nonzero member
// value then adds the members' folder below it. Any other class, negative ones included, stays in
// Jpeg. So do slots 0, 3 and 9, whatever the flags say.
TEST_F(ImageRules, FolderFollowsClassAndPublication) {
    struct Case {
        qint32 slot;
        qint32 cls;
        bool up;
        qint32 member;
        const char* folder;
    } cases[] = {
        {4, 0, false, 0, "Jpeg\\4\\"},       {4, 0, true, 0, "Html\\4\\"},
        {4, 0, true, 1, "Html\\kaiin\\4\\"}, {4, 0, true, 2, "Html\\kaiin\\4\\"},
        {4, 0, false, 1, "Jpeg\\4\\"},       {4, 1, true, 1, "Jpeg\\4\\"},
        {4, -1, true, 0, "Jpeg\\4\\"},       {0, 0, true, 1, "Jpeg\\0\\"},
        {3, 0, true, 0, "Jpeg\\3\\"},        {9, 0, true, 1, "Jpeg\\9\\"},
        {13, 0, true, 0, "Html\\13\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(image.ImagePath(123, c.slot, c.cls, c.up, c.member),
                  base() + QString::fromUtf8(c.folder) + QStringLiteral("123p") + QString::number(c.slot) +
                      QStringLiteral(".jpg"))
            << c.slot << "/" << c.cls << "/" << c.up << "/" << c.member;
    }
    EXPECT_EQ(image.MEMBERSourcePath(), QStringLiteral("Html\\kaiin\\"));
    EXPECT_EQ(image.JPEGSourcePath(), QStringLiteral("Jpeg\\"));
    // Slot 10 has a folder named "a" instead of its number, and this call returns the folder
    // without a closing backslash.
    EXPECT_EQ(image.PhotoFolderPath(123, 10, 0, true, 1), base() + QStringLiteral("Html\\kaiin\\a"));
    EXPECT_EQ(image.PhotoFolderPath(123, 9, 0, true, 1), base() + QStringLiteral("Jpeg\\9"));
}

TEST_F(ImageRules, FileNamesCarryTheSymbolLetter) {
    const char* letters[] = {"k", "m", "t", "z", "i", "", ""};
    // The last two indexes lie outside the known letters 0 to 4 and must give an empty letter, not
    // an error.
    const qint32 indexes[] = {0, 1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 7; ++i) {
        image.setSymbolIndex(indexes[i]);
        const QString s = QString::fromUtf8(letters[i]);
        EXPECT_EQ(image.SymbolString(), s);
        EXPECT_EQ(image.ImageName(7, 4), s + QStringLiteral("7p4.jpg"));
        EXPECT_EQ(image.PlanPath(7, 2), base() + QStringLiteral("plan\\2\\") + s + QStringLiteral("7p2.zch"));
        EXPECT_EQ(image.DrawPath(7), base() + QStringLiteral("Draw\\") + s + QStringLiteral("7p3.txt"));
        // Only the extension of the chosen file survives, in lower case; the name becomes the
        // number plus "pa". The dot in the folder v.1 checks that the extension is taken from the
        // file name.
        EXPECT_EQ(image.MakeMoviePath(QStringLiteral("Z:\\in\\v.1\\Clip.MP4"), 7, 0, true, 0),
                  base() + QStringLiteral("Html\\a\\") + s + QStringLiteral("7pa.mp4"));
        // Class 1 sends the page to Jpeg although the publication flag is set. Pages end in "pax",
        // which keeps them apart from movies in the same folder.
        EXPECT_EQ(image.MakeBrowsePath(QStringLiteral("Page.HTML"), 7, 1, true, 0),
                  base() + QStringLiteral("Jpeg\\a\\") + s + QStringLiteral("7pax.html"));
    }
    // Matching names never carry the letter, and slots from 15 on count two lower.
    EXPECT_EQ(image.MatchImageName(7, 14), QStringLiteral("7p14.jpg"));
    EXPECT_EQ(image.MatchImagePath(7, 15, 0, true, 0), base() + QStringLiteral("Html\\13\\7p13.jpg"));
}

TEST_F(ImageRules, MovieIsFoundInTheFolderOfItsFlags) {
    // The folders on disk are spelled differently from the configured ones and must still be
    // found. The returned path has the configured folder spelling but the file name as it is on
    // disk.
    touch(QStringLiteral("jpeg/a/123pa.MP4"));
    // Must not be taken for the movie of number 123, whose digits it starts with.
    touch(QStringLiteral("jpeg/a/1234pa.avi"));
    touch(QStringLiteral("jpeg/a/123pax.htm"));
    touch(QStringLiteral("HTML/a/123pax.html"));
    touch(QStringLiteral("HTML/KAIIN/a/123pa.wmv"));
    struct Case {
        bool up;
        qint32 member;
        const char* movie;
    } cases[] = {
        {false, 0, "Jpeg\\a\\123pa.MP4"},
        {true, 0, "Html\\a\\"},
        {true, 1, "Html\\kaiin\\a\\123pa.wmv"},
    };
    for (const auto& c : cases) {
        const QString path = image.MoviePath(123, 0, c.up, c.member);
        EXPECT_EQ(path, base() + QString::fromUtf8(c.movie)) << c.up << c.member;
        // Without a movie the path ends at the folder's backslash, so callers can tell the cases
        // apart and an existence test on it fails.
        EXPECT_EQ(fs::fileExists(path), !path.endsWith(QLatin1Char('\\')));
    }
    EXPECT_EQ(image.BrowseName(123, 0, true, 0), QStringLiteral("123pax.html"));
    EXPECT_EQ(image.BrowseName(123, 0, false, 0), QStringLiteral("123pax.htm"));
    EXPECT_EQ(image.MovieName(99, 0, false, 0), QString());
}

TEST_F(ImageRules, PanoramaPageWinsOverTheMovie) {
    touch(QStringLiteral("Html/a/123pa.mp4"));
    // The page lies in a folder of its own, named after the number, and is preferred even though a
    // movie exists beside that folder.
    touch(QStringLiteral("Html/a/123gopano/gopano.html"));
    EXPECT_TRUE(image.IsGoPanoHTML(123, 0, true, 0));
    EXPECT_EQ(image.MoviePath(123, 0, true, 0), base() + QStringLiteral("Html\\a\\123gopano\\gopano.html"));
    EXPECT_FALSE(image.Check(123, 10, 0, true, 0));
}

TEST_F(ImageRules, CheckAndUpdateTimeOfASlot) {
    touch(QStringLiteral("Jpeg/4/5p4.jpg"));
    const QDateTime when(QDate(2024, 3, 9), QTime(7, 5, 3));
    fs::setLastWriteTime(base() + QStringLiteral("Jpeg\\4\\5p4.jpg"), when);
    // The result reads backwards: false means the file is there, true means it is missing. The
    // same file is missing once the publication flag points to Html.
    EXPECT_FALSE(image.Check(5, 4, 0, false, 0));
    EXPECT_TRUE(image.Check(5, 4, 0, true, 0));
    EXPECT_EQ(image.GetUpdateTime(5, 4, 0, false, 0), QStringLiteral("2024/03/09 07:05:03"));
    // A missing file gives an empty text instead of an error.
    EXPECT_EQ(image.GetUpdateTime(5, 4, 0, true, 0), QString());
    EXPECT_TRUE(image.Check(5, 10, 0, false, 0));  // no movie: the folder is no file
    // Slot 16 is looked up as 14, so the answer changes once 5p14.jpg has been created below.
    EXPECT_TRUE(image.MatchCheck(5, 16, 0, false, 0));
    touch(QStringLiteral("Jpeg/14/5p14.jpg"));
    EXPECT_FALSE(image.MatchCheck(5, 16, 0, false, 0));
}

TEST_F(ImageRules, MovedPictureIsRenamedInTheDrawing) {
    touch(QStringLiteral("Jpeg/4/8p4.jpg"), "picture");
    // A file already at the destination must be overwritten by the move.
    touch(QStringLiteral("Html/4/8p4.jpg"), "stale");
    // Only the second entry names the moved picture, and in other letter case, so the search must
    // ignore case. The first entry must stay as it is.
    touch(QStringLiteral("Draw/8p3.txt"),
          text::encode(QStringLiteral("[Global]\r\nCount=2\r\n[Object-1]\r\n"
                                      "File=\\Jpeg\\5\\8p5.jpg\r\n[Object-2]\r\n"
                                      "File=\\jpeg\\4\\8P4.jpg\r\n"),
                       text::Encoding::Cp932));
    // The flags of the destination come first, then those of the source: this moves slot 4 from
    // Jpeg to Html.
    image.MovingThumsData(8, 4, 0, true, 0, false, 0);
    EXPECT_FALSE(fs::fileExists(base() + QStringLiteral("Jpeg\\4\\8p4.jpg")));
    EXPECT_EQ(fs::readFile(base() + QStringLiteral("Html\\4\\8p4.jpg")), QByteArray("picture"));
    const QString drawing =
        text::decode(fs::readFile(base() + QStringLiteral("Draw\\8p3.txt")), text::Encoding::Cp932);
    EXPECT_TRUE(drawing.contains(QStringLiteral("File=\\Jpeg\\5\\8p5.jpg"))) << drawing.toStdString();
    // The rewritten entry is relative and has no leading backslash, unlike the one it replaces.
    EXPECT_TRUE(drawing.contains(QStringLiteral("File=Html\\4\\8p4.jpg"))) << drawing.toStdString();

    // Only the last folder level is created: a missing members' folder fails and moves nothing.
    expectVbError(76, [&] { image.MovingThumsData(8, 4, 0, true, 1, true, 0); });
    EXPECT_TRUE(fs::fileExists(base() + QStringLiteral("Html\\4\\8p4.jpg")));
    QDir().mkpath(dir.nativeFile(QStringLiteral("Html/kaiin")));
    image.MovingThumsData(8, 4, 0, true, 1, true, 0);
    EXPECT_TRUE(fs::fileExists(base() + QStringLiteral("Html\\kaiin\\4\\8p4.jpg")));
    // Fixed slots stay.
    touch(QStringLiteral("Jpeg/0/8p0.jpg"));
    // Slot 0 resolves to the Jpeg folder with either set of flags, so there is nowhere to move it.
    image.MovingThumsData(8, 0, 0, true, 0, false, 0);
    EXPECT_TRUE(fs::fileExists(base() + QStringLiteral("Jpeg\\0\\8p0.jpg")));
}

TEST_F(ImageRules, MovedMovieLeavesThePanoramaPage) {
    touch(QStringLiteral("Jpeg/a/8pa.MP4"));
    touch(QStringLiteral("Jpeg/a/8pax.htm"));
    touch(QStringLiteral("Jpeg/a/8gopano/gopano.html"));
    touch(QStringLiteral("Html/a/keep.txt"));
    // Slot 10 moves the movie and its web page together, but the panorama folder stays under Jpeg.
    image.MovingThumsData(8, 10, 0, true, 0, false, 0);
    EXPECT_TRUE(fs::fileExists(base() + QStringLiteral("Html\\a\\8pa.mp4")));
    EXPECT_TRUE(fs::fileExists(base() + QStringLiteral("Html\\a\\8pax.htm")));
    EXPECT_TRUE(fs::fileExists(base() + QStringLiteral("Jpeg\\a\\8gopano\\gopano.html")));
}

TEST_F(ImageRules, TextStreamsReportFailureAsTrue) {
    QString text;
    // True means failure here. The error is shown in a message box, with its number on the first
    // line and no title.
    EXPECT_TRUE(image.ReadTextStream(base() + QStringLiteral("none.txt"), text));
    ASSERT_EQ(box->boxes.size(), 1u);
    EXPECT_TRUE(box->boxes[0].prompt.startsWith(QStringLiteral("53\r\n")));
    EXPECT_EQ(box->boxes[0].style, IMessageBox::vbCritical);
    EXPECT_TRUE(box->boxes[0].title.isEmpty());

    // The last argument allows creating the file. Without it a missing file is a failure, and none
    // is left behind.
    EXPECT_TRUE(image.WriteTextStream(base() + QStringLiteral("new.txt"), QStringLiteral("表"), false));
    EXPECT_FALSE(fs::fileExists(base() + QStringLiteral("new.txt")));
    EXPECT_FALSE(image.WriteTextStream(base() + QStringLiteral("new.txt"), QStringLiteral("表"), true));
    // The character is written in code page 932, where its second byte equals a backslash, so this
    // also shows that the byte is not treated as one.
    EXPECT_EQ(fs::readFile(base() + QStringLiteral("new.txt")), QByteArray("\x95\x5c"));
    EXPECT_FALSE(image.ReadTextStream(base() + QStringLiteral("NEW.txt"), text));
    EXPECT_EQ(text, QStringLiteral("表"));
    // One box from the failed read and one from the refused write; the successful calls add none.
    EXPECT_EQ(box->boxes.size(), 2u);
}

// The next order is the highest one stored for that number and kind plus 1, so a single row with
// order 3 gives 4 and the gap below it is not filled. Without rows it is 1. Kind 1 is full at 4:
// the result is then 0, cancel is set and a message is shown.
TEST_F(ImageRules, NextFreeDisplayOrder) {
    jet::Database db = createDdlDatabase(
        base() + QStringLiteral("img.mdb"),
        QStringLiteral("CREATE TABLE 画像マスタ (物件番号 LONG, 種類 SHORT, 表示順 LONG);"));
    db.Execute(QStringLiteral("INSERT INTO 画像マスタ VALUES (1, 2, 3)"));
    db.Execute(QStringLiteral("INSERT INTO 画像マスタ VALUES (1, 1, 4)"));
    db.Execute(QStringLiteral("INSERT INTO 画像マスタ VALUES (2, 1, 2)"));
    struct Case {
        qint32 number;
        qint32 kind;
        qint32 next;
        bool cancel;
    } cases[] = {{1, 2, 4, false}, {1, 5, 1, false}, {2, 1, 3, false}, {1, 1, 0, true}};
    for (const auto& c : cases) {
        bool cancel = false;
        EXPECT_EQ(image.PhotoIndexSrch(db, c.number, c.kind, cancel), c.next) << c.number << "/" << c.kind;
        EXPECT_EQ(cancel, c.cancel);
    }
    ASSERT_EQ(box->boxes.size(), 1u);
    EXPECT_EQ(box->boxes[0].title, QStringLiteral("画像保存"));
    EXPECT_EQ(box->boxes[0].prompt,
              QStringLiteral("画像の登録数が限界に達しているか、最大数まで登録されています\r\n"
                             "画像登録箇所に歯抜けがある場合は、物件マスタから登録してください"));
    db.Close();
}

TEST(cImageObject, PathsStartAtTheProgramFolder) {
    // No installation path is set on the object here, so its paths begin at this folder. Neither
    // this path nor "Jpeg" ends in a backslash, and the expected path shows that both get one.
    SetProgramFolder(QStringLiteral("Z:\\srv\\new"));
    cImageObject image;
    image.setJPEGSourcePath(QStringLiteral("Jpeg"));
    EXPECT_EQ(image.ImagePath(1, 0, 0, false, 0), QStringLiteral("Z:\\srv\\new\\Jpeg\\0\\1p0.jpg"));
    EXPECT_EQ(image.SymbolIndex(), -1);
    EXPECT_EQ(image.SymbolString(), QString());
    // The folder is kept outside the object, so it is cleared for the tests that follow.
    SetProgramFolder(QString());
}
