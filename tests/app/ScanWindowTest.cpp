#include "app/fSearchProcess.h"
#include "platform/fs/Listing.h"
#include "platform/text/Cp932.h"
#include "platform/vb/Clock.h"
#include "tests/app/AppFixture.h"
#include "tests/db/PrintQString.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

class ScanWindowTest : public AppFixture {
protected:
    // The old installation's root, below a folder named "db" so that a filter tested anywhere in the
    // path (instead of right below the root) would list every folder.
    QString root() const { return oldDir_.windows() + "db\\old"; }
    void makeOld(const QString& relative, int bytes = 1) { makeFile(oldDir_, "db/old/" + relative, bytes); }
    void makeOldFolder(const QString& relative) { QDir().mkpath(oldDir_.nativeFile("db/old/" + relative)); }

    bool scan() { return fSearchProcess::SearchSourceFiles(&owner_, root(), list_); }

    // Group names relative to the root ("" for the root), each with its files' names and sizes.
    QStringList listing() const {
        QStringList lines;
        for (const auto& group : *list_) {
            QString line = group->Name().mid(root().size()) + ":";
            for (const auto& entry : group->cSubItems())
                line += " " + entry->Name().mid(group->Name().size() + 1) + "=" + entry->Value().toString();
            lines << line;
        }
        return lines;
    }

    // Runs `action` on the scan window once the scan pumps its first messages.
    void whenShown(std::function<void(fSearchProcess*)> action) {
        QTimer::singleShot(0, [action] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<fSearchProcess*>(w); window && window->isVisible())
                    action(window);
        });
    }

    TempDir oldDir_;
    QWidget owner_;
    cGroupItemsPtr list_;
};

TEST_F(ScanWindowTest, RootWithFilesOnlyGivesOneGroup) {
    makeOld("a.txt", 3);
    makeOld("b.txt", 5);
    ASSERT_TRUE(scan());
    EXPECT_EQ(listing(), QStringList{": a.txt=3 b.txt=5"});
}

TEST_F(ScanWindowTest, ListsDataFoldersOnlyAnchoredAtTheRoot) {
    for (const char* file :
         {"db/C6VmrDB.mdb", "logs/l.log", "work/w.txt", "work/db/x.mdb", "B_AGENT/sub/s.txt", "Mail12/m.eml",
          "templates/t.txt", "system/sub/s.ini", "t_html/h.htm"})
        makeOld(file);
    ASSERT_TRUE(scan());
    QStringList groups = listing();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{":", "\\B_AGENT:", "\\B_AGENT\\sub: s.txt=1", "\\Mail12: m.eml=1",
                                   "\\db: C6VmrDB.mdb=1", "\\logs: l.log=1", "\\system:",
                                   "\\system\\sub: s.ini=1", "\\t_html: h.htm=1", "\\templates: t.txt=1"}));
}

TEST_F(ScanWindowTest, EmptyRootGivesOneEmptyGroup) {
    makeOldFolder("");
    ASSERT_TRUE(scan());
    EXPECT_EQ(listing(), QStringList{":"});
}

TEST_F(ScanWindowTest, ShowsCompactedTextsWhileScanning) {
    const QString deep = "system/" + QString("とても長いフォルダの名前").repeated(3) + "/";
    makeOld(deep + "file.ini");
    QString message;
    QTimer watch;  // fires at every pump of the scan
    QObject::connect(&watch, &QTimer::timeout, [&message] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<fSearchProcess*>(w); window && window->isVisible())
                if (QString text = window->findChild<QLabel*>("pnlMessage")->text(); !text.isEmpty())
                    message = text;
    });
    watch.start(0);
    ASSERT_TRUE(scan());
    EXPECT_LE(text::cp932Length(message), 75);
    EXPECT_TRUE(message.startsWith("場所 ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("のファイル情報を取得してます。")) << message.toStdString();
}

// A clock on which the display's interval has always passed: the scan pumps and shows every file.
class RushingClock : public vb::Clock {
public:
    RushingClock() { vb::setClock(this); }
    ~RushingClock() override { vb::setClock(nullptr); }
    quint32 tickCount() const override { return tick_ += 1000; }

private:
    mutable quint32 tick_ = 0;
};

// The first window after the folder choice speaks in native paths, as every other screen does; its
// picture is kept for a reviewer.
TEST_F(ScanWindowTest, LabelsShowNativePaths) {
    for (const char* file : {"db/C6VmrDB.mdb", "system/syscfg.ini", "agent/f0021.txt"}) makeOld(file, 10);
    RushingClock clock;
    QStringList shown;
    bool pictured = false;
    QTimer watch;  // fires at every pump of the scan
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<fSearchProcess*>(w);
            if (!window || !window->isVisible()) continue;
            const QString file = window->findChild<QLabel*>("pnlDescription")->text();
            shown << window->findChild<QLabel*>("pnlMessage")->text() << file;
            if (file.isEmpty() || pictured) continue;
            const QString folder = QStringLiteral(VMR_SCREENSHOT_DIR);
            QDir().mkpath(folder);
            pictured = window->grab().save(folder + "/scan-window.png");
        }
    });
    watch.start(0);
    ASSERT_TRUE(scan());
    EXPECT_TRUE(pictured);
    for (const QString& text : shown) {
        EXPECT_FALSE(text.contains("Z:")) << text.toStdString();
        EXPECT_FALSE(text.contains(u'\\')) << text.toStdString();
    }
    const auto shows = [&shown](const QString& start) {
        return std::any_of(shown.begin(), shown.end(),
                           [&](const QString& text) { return text.startsWith(start); });
    };
    EXPECT_TRUE(shows("場所 /")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shows("ファイル /")) << shown.join(" | ").toStdString();
}

// The stop button clicked, or Enter on it while it has the focus.
struct StopCase {
    const char* name;
    void (*press)(QPushButton* stop);
};

class ScanStopTest : public ScanWindowTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ScanStopTest, StopWithTheButtonLeavesNoList) {
    makeOld("db/a.mdb");
    list_ = std::make_shared<cGroupItems>();
    const auto press = GetParam().press;
    whenShown([press](fSearchProcess* w) { press(w->findChild<QPushButton*>("cmdAbort")); });
    EXPECT_FALSE(scan());
    EXPECT_EQ(list_, nullptr);
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, "ファイル取得中です。\r\n中止してもよろしいですか？");
    EXPECT_EQ(box_->boxes[0].title, "ファイル取得");
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbYesNo | IMessageBox::vbQuestion);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, ScanStopTest,
    ::testing::Values(StopCase{"Click", [](QPushButton* stop) { stop->click(); }},
                      StopCase{"Enter", [](QPushButton* stop) { QTest::keyClick(stop, Qt::Key_Return); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    int answer;
    bool completes;
};

class ScanCloseTest : public ScanWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ScanCloseTest, CloseBoxAsks) {
    makeOld("db/a.mdb");
    const int answer = GetParam().answer;
    box_->answer = [answer](const QString&) { return answer; };
    whenShown([](fSearchProcess* w) { w->close(); });
    EXPECT_EQ(scan(), GetParam().completes);
    EXPECT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(list_ != nullptr, GetParam().completes);
}

INSTANTIATE_TEST_SUITE_P(Answers, ScanCloseTest,
                         ::testing::Values(CloseCase{"No", IMessageBox::vbNo, true},
                                           CloseCase{"Yes", IMessageBox::vbYes, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed scan hands out no partial list; the box names the error.
TEST_F(ScanWindowTest, FailureReportsAndLeavesNoList) {
    list_ = std::make_shared<cGroupItems>();
    EXPECT_FALSE(scan());  // the root does not exist
    EXPECT_EQ(list_, nullptr);
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_TRUE(box_->boxes[0].prompt.startsWith("【Err.Number】76\r\n【Err.Description】"))
        << box_->boxes[0].prompt.toStdString();
    EXPECT_EQ(box_->boxes[0].title, "ファイル取得");
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbCritical);
}

// What the scan cannot list in a data folder is reported, never dropped in silence; a link outside
// the data folders would not have been listed anyway and is not reported.
TEST_F(ScanWindowTest, ReportsLinkedFoldersAndNamesWithoutAWindowsForm) {
    makeOld("db/C6VmrDB.mdb", 4);
    makeOld("db/a\\b.txt", 2);  // a native name holding "\"
    makeOldFolder("system/x\\y");
    makeFile(oldDir_, "elsewhere/photo.jpg", 9);
    const QString target = oldDir_.nativeFile("elsewhere");
    ASSERT_TRUE(QFile::link(target, oldDir_.nativeFile("db/old/jpeg")));
    makeOldFolder("work");
    ASSERT_TRUE(QFile::link(target, oldDir_.nativeFile("db/old/work/link")));

    QStringList skipped;
    ASSERT_TRUE(fSearchProcess::SearchSourceFiles(&owner_, root(), list_, &skipped));

    const QString native = oldDir_.nativeFile("db/old");
    skipped.sort();
    EXPECT_EQ(
        skipped,
        (QStringList{"Windows のファイル名にできない名前のため取得していません：" + native + "/db/a\\b.txt",
                     "Windows のファイル名にできない名前のため取得していません：" + native + "/system/x\\y",
                     "シンボリックリンクのフォルダのため取得していません：" + native + "/jpeg"}));
    QStringList groups = listing();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{":", "\\db: C6VmrDB.mdb=4", "\\system:"}));
}

// Names a Windows folder could not hold apart, names with control characters and links to files
// outside the old installation are left out and reported where they would have been listed; a link
// to a file inside the installation is listed as the file it leads to.
TEST_F(ScanWindowTest, ReportsFoldedAndControlNamesAndLinksToFilesOutside) {
    for (const char* name :
         {"agent/Case.txt", "agent/case.txt", "agent/CASE.TXT", "agent/line\nfeed.txt", "agent/Sub/a.txt",
          "agent/sub/b.txt", "agent/kept.txt", "work/W.txt", "work/w.txt"})
        makeOld(name, 3);
    makeFile(oldDir_, "elsewhere/secret.txt", 9);
    ASSERT_TRUE(
        QFile::link(oldDir_.nativeFile("elsewhere/secret.txt"), oldDir_.nativeFile("db/old/agent/out.txt")));
    ASSERT_TRUE(
        QFile::link(oldDir_.nativeFile("db/old/agent/kept.txt"), oldDir_.nativeFile("db/old/agent/in.txt")));

    QStringList skipped;
    ASSERT_TRUE(fSearchProcess::SearchSourceFiles(&owner_, root(), list_, &skipped));

    const QString native = oldDir_.nativeFile("db/old/agent/");
    const QString folded = "大文字小文字だけが違う名前と重なるため取得していません：" + native;
    skipped.sort();
    QStringList expected{
        folded + "CASE.TXT",
        folded + "Case.txt",
        folded + "Sub",
        folded + "case.txt",
        folded + "sub",
        "Windows のファイル名にできない名前のため取得していません：" + native + "line\nfeed.txt",
        "コンバート元の外へのリンクのため取得していません：" + native + "out.txt"};
    expected.sort();
    EXPECT_EQ(skipped, expected);
    QStringList groups = listing();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{":", "\\agent: in.txt=3 kept.txt=3"}));
}

// A folder that no conversion reads never stops the scan; an unreadable one that a conversion reads
// is reported with its path as the files left out are, and the scan completes without a box.
TEST_F(ScanWindowTest, GoesOnPastUnreadableFoldersAndReportsThoseItWouldList) {
    makeOld("agent/a.txt", 2);
    makeOld("agent/locked/b.txt", 2);
    makeOld("work/locked/c.txt", 2);
    makeOld("work/d.txt", 2);
    const QString native = oldDir_.nativeFile("db/old/");
    fs::setReadFolderHook([&](const QString& folder) {
        return folder == native + "agent/locked" || folder == native + "work" ? EACCES : 0;
    });
    QStringList skipped;
    const bool completed = fSearchProcess::SearchSourceFiles(&owner_, root(), list_, &skipped);
    fs::setReadFolderHook(nullptr);
    ASSERT_TRUE(completed);
    EXPECT_TRUE(box_->boxes.isEmpty());
    EXPECT_EQ(skipped, QStringList{"読み取れないフォルダのため取得していません：" + native + "agent/locked"});
    QStringList groups = listing();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{":", "\\agent: a.txt=2"}));
}

// Folders inside one another below `relative` until their native path is longer than the system
// opens by name (made from open folders, which have no such limit); the first too long, natively.
QString makeOverLongFolders(const TempDir& dir, const QString& relative) {
    QDir().mkpath(dir.nativeFile(relative));
    QString path = dir.nativeFile(relative);
    int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    const QByteArray name(200, 'd');
    QString first;
    while (first.isEmpty() || path.size() < first.size() + 1000) {
        ::mkdirat(fd, name.constData(), 0777);
        const int inner = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = inner;
        path += "/" + QString::fromLatin1(name);
        if (first.isEmpty() && QFile::encodeName(path).size() >= PATH_MAX) first = path;
    }
    ::close(fd);
    return first;
}

// A real over-long folder, which no one, not even root, can read by its name: in a folder no conversion
// reads it does not stop the scan; in a data folder it is reported with its path.
TEST_F(ScanWindowTest, OverLongFoldersNeitherStopTheScanNorPassUnreported) {
    makeOld("agent/a.txt", 2);
    makeOverLongFolders(oldDir_, "db/old/work");
    const QString first = makeOverLongFolders(oldDir_, "db/old/agent");
    QStringList skipped;
    const bool completed = fSearchProcess::SearchSourceFiles(&owner_, root(), list_, &skipped);
    QProcess::execute("rm", {"-rf", oldDir_.nativeFile("db/old/work"), oldDir_.nativeFile("db/old/agent")});
    ASSERT_TRUE(completed) << box_->prompts().join(" / ").toStdString();
    EXPECT_TRUE(box_->boxes.isEmpty());
    EXPECT_EQ(skipped, QStringList{"読み取れないフォルダのため取得していません：" + first});
    EXPECT_EQ(listing().first(), ":");
    EXPECT_TRUE(listing().contains("\\agent: a.txt=2"));
}

// A long read of the tree (a cold cache, a slow share) happens with the window on screen, its caption
// shown, and 中止 answered while the folders are still being read: the stop ends the read.
TEST_F(ScanWindowTest, StopIsAnsweredWhileTheTreeIsRead) {
    const int folders = 300;
    for (int i = 0; i < folders; ++i)
        makeOldFolder(QStringLiteral("agent/f%1").arg(i, 3, 10, QLatin1Char('0')));
    int read = 0;
    int readWhenAsked = -1;
    bool shownBeforeTheRead = false;
    QTimer stop;  // the user's click, at the next pass of the event loop
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<fSearchProcess*>(w); window && window->isVisible())
                window->findChild<QPushButton*>("cmdAbort")->click();
    });
    fs::setReadFolderHook([&](const QString&) {
        if (++read == 1) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<fSearchProcess*>(w); window && window->isVisible())
                    shownBeforeTheRead = window->windowHandle()->isExposed() &&
                                         !window->findChild<QLabel*>("pnlMessage")->text().isEmpty();
        }
        if (read == 5) stop.start(0);
        QThread::msleep(2);
        return 0;
    });
    box_->onShow = [&](const FakeMessageBox::Box&) { readWhenAsked = read; };
    const bool completed = scan();
    fs::setReadFolderHook(nullptr);
    EXPECT_FALSE(completed);
    EXPECT_EQ(list_, nullptr);
    EXPECT_TRUE(shownBeforeTheRead);
    EXPECT_GE(readWhenAsked, 5);
    EXPECT_LT(readWhenAsked, folders) << "asked only once the whole tree was read";
    EXPECT_LT(read, folders) << "the stop did not end the read";
}

TEST_F(ScanWindowTest, AStoppedScanReportsNothingSkipped) {
    makeOld("db/a\\b.txt");
    makeOld("db/a.mdb");
    QStringList skipped{"before"};
    whenShown([](fSearchProcess* w) { w->findChild<QPushButton*>("cmdAbort")->click(); });
    EXPECT_FALSE(fSearchProcess::SearchSourceFiles(&owner_, root(), list_, &skipped));
    EXPECT_EQ(skipped, QStringList{"before"});
}

TEST(FolderFilter, NeedsADataFolderRightBelowTheRoot) {
    const rx::RegExp filter = fSearchProcess::FolderFilter("Z:\\old(1)+[x]\\");
    for (const char* listed :
         {"Z:\\old(1)+[x]\\db", "z:\\OLD(1)+[X]\\B_Agent\\x", "Z:\\old(1)+[x]\\mail", "Z:\\old(1)+[x]\\logs"})
        EXPECT_TRUE(filter.Test(listed)) << listed;
    for (const char* skipped : {"Z:\\old(1)+[x]", "Z:\\old(1)+[x]\\work", "Z:\\old(1)+[x]\\work\\db",
                                "Z:\\x\\old(1)+[x]\\db", "Z:\\old(1)+[x]\\a_db"})
        EXPECT_FALSE(filter.Test(skipped)) << skipped;
}

}  // namespace
