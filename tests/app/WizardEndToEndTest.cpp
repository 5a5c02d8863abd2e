#include "compose/ProgramCores.h"
#include "dbconv/cZelkDbConvertCore.h"
#include "platform/fs/Listing.h"
#include "platform/jet/Connection.h"
#include "platform/jet/DbEngine.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/EngineHook.h"
#include "platform/profile/PrivateProfile.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/GeneratedPairWizardFixture.h"
#include "tests/support/OldDatabaseStates.h"
#include "tools/mkinstall/Conventions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTextDocument>
#include <QThread>
#include <cerrno>
#include <iostream>

namespace {

// The whole program over a generated pair of installations: the wizard with the live profile, the
// login against the old database and the driver with the conversion core that exists.
class WizardEndToEndTest : public GeneratedPairWizardFixture {
protected:
    static long rows(const QString& database, const QString& password, const QString& table) {
        jet::Database db = jet::OpenDatabase(database, ";pwd=" + password);
        jet::Recordset rs = db.OpenRecordset("SELECT COUNT(*) AS N FROM [" + table + "]");
        const long count = rs.Fields("N").Value().toLongLong();
        rs.Close();
        db.Close();
        return count;
    }

    // The lines of the result box, each wider than its viewport's text area reported as a failure.
    QStringList shownLines() {
        auto* result = control<QPlainTextEdit>("txtConversionResult");
        EXPECT_TRUE(result->isVisibleTo(wizard_.get()));
        const QFontMetrics metrics(result->font());
        const int room = result->viewport()->width() - 2 * int(result->document()->documentMargin());
        const QStringList lines = result->toPlainText().split(u'\n');
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
        return lines;
    }

    const QString firstConversion_ = QStringLiteral("初回コンバートです。強制上書きモードで実行します。");
};

TEST_F(WizardEndToEndTest, ConvertsAGeneratedInstallationToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(toOptionsPage());
    next();
    next();

    ASSERT_EQ(wizard_->activePage(), 6);
    // Done only when every selected key had its procedure; a key passed over is listed, never hidden.
    const QStringList passedOver = Converter->PassedOverKeys();
    // A step of the system folder that is not built yet fails the run through its own error entry.
    const bool stepNotBuilt = ResultText().Text().contains(" は未対応です");
    EXPECT_EQ(wizard_->resultState(), stepNotBuilt           ? fConvertWizardEx::Error
                                      : passedOver.isEmpty() ? fConvertWizardEx::Done
                                                             : fConvertWizardEx::Incomplete)
        << box_->prompts().join(" / ").toStdString();
    for (const QString& key : passedOver)
        EXPECT_TRUE(ResultText().Text().contains(key + " はコンバートする処理がないため"))
            << key.toStdString();
    std::cout << "passed over: " << passedOver.join(",").toStdString() << "\n";
    shownLines();
    const QString oldMain = root_.windows() + "old\\db\\C6VmrDB.mdb";
    const QString newMain = root_.windows() + "new\\db\\C7VmrDB.mdb";
    const long lines = rows(oldMain, Conventions::oldPassword(), "沿線マスタ");
    EXPECT_GT(lines, 0);
    EXPECT_EQ(rows(newMain, Conventions::newPassword(), "沿線マスタ"), lines);
    EXPECT_TRUE(QFileInfo::exists(root_.native() + "/new/db/restore"));
}

// The old databases in states a read-write open changes (the main one without the engine's catalogue,
// the mail one with a journal a writer left behind) are read as they are: the login and the whole run
// leave the old folder byte for byte as it was, with nothing added beside the databases.
TEST_F(WizardEndToEndTest, ConvertsWithoutTouchingOldDatabasesInAnyState) {
    const QString oldDb = root_.native() + "/old/db";
    ASSERT_TRUE(oldstates::put(oldDb + "/C6VmrDB.mdb", oldstates::State::WithoutCatalogue));
    ASSERT_TRUE(oldstates::put(oldDb + "/C6VmrMailDB.mdb", oldstates::State::HotJournal));
    const auto before = oldstates::folderRecord(oldDb);
    ASSERT_NO_FATAL_FAILURE(toOptionsPage());
    EXPECT_EQ(oldstates::changes(before, oldstates::folderRecord(oldDb)), QStringList()) << "after the login";
    next();
    next();

    ASSERT_EQ(wizard_->activePage(), 6);
    EXPECT_NE(wizard_->resultState(), fConvertWizardEx::Error) << ResultText().Text().toStdString();
    EXPECT_EQ(oldstates::changes(before, oldstates::folderRecord(oldDb)), QStringList());
    const long lines =
        rows(root_.windows() + "old\\db\\C6VmrDB.mdb", Conventions::oldPassword(), "沿線マスタ");
    EXPECT_GT(lines, 0);
    EXPECT_EQ(rows(root_.windows() + "new\\db\\C7VmrDB.mdb", Conventions::newPassword(), "沿線マスタ"),
              lines);
}

// The engine's fault hook: once armed, the next commit of the new main database fails as on a full
// disk, once (the space comes back when the batch is given up).
struct LostCommit {
    static inline bool armed = false;
    static inline bool failed = false;
    static void hook(jet::EngineEvent event, const QString& path) {
        if (event != jet::EngineEvent::Committing || !armed || !path.endsWith("C7VmrDB.mdb")) return;
        armed = false;
        failed = true;
        jet::error::raise(jet::error::DiskFull, "DAO.Database");
    }
};

// The first closing pass arms the fault and waits, as a slow pass does, until the commit timer is due
// and the event loop runs it: what the keys before it left uncommitted is lost there, and the pass
// would meet the kept failure at its first statement.
class TimerLosingCore : public cZelkDbConvertCore {
public:
    void Change_緯度経度() override {
        LostCommit::armed = true;
        QThread::msleep(*jet::Connection::timerCommitDelay() + 100);
        QCoreApplication::processEvents();
        cZelkDbConvertCore::Change_緯度経度();
    }
};

struct LostCommitRun {
    LostCommitRun() {
        ConvertFactory factory = DefaultConvertFactory();
        factory.dbCore = [] { return std::make_unique<TimerLosingCore>(); };
        SetConvertFactory(factory);
        LostCommit::armed = LostCommit::failed = false;
        jet::setEngineHook(LostCommit::hook);
        // A short timer, so that the wait for it stays short.
        jet::Connection::setTimerCommitDelay(100);
    }
    ~LostCommitRun() {
        jet::Connection::setTimerCommitDelay(jet::Connection::kMillisecondsPerCommit);
        jet::setEngineHook(nullptr);
        SetConvertFactory(std::nullopt);
    }
};

// A commit lost while the closing passes of the master stage run fails the run, naming the pass and
// the backups, instead of ending done over rows that are not there.
TEST_F(WizardEndToEndTest, ACommitLostDuringAClosingPassFailsTheRun) {
    const LostCommitRun lostCommit;
    ASSERT_NO_FATAL_FAILURE(toOptionsPage());
    next();
    next();

    ASSERT_EQ(wizard_->activePage(), 6);
    EXPECT_TRUE(LostCommit::failed);
    const QString text = ResultText().Text();
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Error) << text.toStdString();
    EXPECT_TRUE(text.contains("への書き込みを確定できませんでした。")) << text.toStdString();
    EXPECT_TRUE(
        text.contains("データコンバートはエラーが発生したため中止しました。\r\n"
                      "  処理：[cZelkDbConvertCore.Change_緯度経度]\r\n"
                      "新しいデータベースはコンバートの途中の状態です。\r\n"
                      "コンバート前の状態に戻すには、\r\n"
                      "次のバックアップファイルを元のファイルに戻してください。"))
        << text.toStdString();
    EXPECT_TRUE(box_->prompts().contains("データコンバートでエラーが発生したため中止しました。"));
}

// The first run stamps the new system settings file, so the next run is no longer a first conversion
// and does not force overwriting.
TEST_F(WizardEndToEndTest, ASecondRunIsNoLongerAFirstConversion) {
    ASSERT_NO_FATAL_FAILURE(toOptionsPage());
    EXPECT_TRUE(box_->prompts().contains(firstConversion_));
    EXPECT_TRUE(control<QCheckBox>("chkOverrides")->isChecked());
    next();
    next();
    ASSERT_EQ(wizard_->activePage(), 6);
    wizard_.reset();
    box_->boxes.clear();

    ASSERT_NO_FATAL_FAILURE(toOptionsPage());
    EXPECT_FALSE(box_->prompts().contains(firstConversion_)) << box_->prompts().join(" / ").toStdString();
    EXPECT_FALSE(control<QCheckBox>("chkOverrides")->isChecked());
}

// A run that fails in the system stage, after the system settings file was converted, leaves the next
// run a first conversion: forced overwriting lets it give what a whole first run gives, and only that
// run, ending done, marks the installation converted.
TEST_F(WizardEndToEndTest, ARunThatFailedLeavesTheNextAFirstConversion) {
    // A folder where the new environment settings file should be: its conversion fails.
    const QString blocked = root_.native() + "/new/system/sysenv.ini";
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkdir(blocked));
    ASSERT_NO_FATAL_FAILURE(toOptionsPage());
    next();
    next();
    ASSERT_EQ(wizard_->resultState(), fConvertWizardEx::Error) << ResultText().Text().toStdString();
    wizard_.reset();
    box_->boxes.clear();

    ASSERT_TRUE(QDir().rmdir(blocked));
    ASSERT_NO_FATAL_FAILURE(toOptionsPage());
    EXPECT_TRUE(box_->prompts().contains(firstConversion_)) << box_->prompts().join(" / ").toStdString();
    EXPECT_TRUE(control<QCheckBox>("chkOverrides")->isChecked());
    next();
    next();
    ASSERT_EQ(wizard_->resultState(), fConvertWizardEx::Done) << ResultText().Text().toStdString();
    wizard_.reset();
    box_->boxes.clear();

    ASSERT_NO_FATAL_FAILURE(toOptionsPage());
    EXPECT_FALSE(box_->prompts().contains(firstConversion_)) << box_->prompts().join(" / ").toStdString();
}

// A cause the office cannot remove (two names that fold onto one) leaves every run incomplete: once
// such a run converted the system settings file, the next run is no longer a first conversion that
// would overwrite what was changed in the new version since.
TEST_F(WizardEndToEndTest, AnIncompleteRunStillMarksTheInstallationConverted) {
    for (const char* name : {"Case.txt", "case.txt"}) {
        QFile file(root_.native() + "/old/b_agent/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    ASSERT_NO_FATAL_FAILURE(runWizard(fConvertWizardEx::Incomplete));
    EXPECT_EQ(profile::getString(root_.windows() + "new\\system\\syscfg.ini", "Edition", "Version_C7Vmr"),
              "OK");
    box_->boxes.clear();

    ASSERT_NO_FATAL_FAILURE(toOptionsPage());
    EXPECT_FALSE(box_->prompts().contains(firstConversion_)) << box_->prompts().join(" / ").toStdString();
    EXPECT_FALSE(control<QCheckBox>("chkOverrides")->isChecked());
}

// What a real office's old tree may hold and a run cannot convert: names a Windows folder could not
// hold apart, a line feed in a name, a link to a file outside the installation, a data folder that
// cannot be read, a file gone after the scan, a branch's customer table missing from the old database.
// Each is named on the result page and the run ends as not complete; nothing of them reaches the new
// installation, and settings files with lone CRs or a byte-order mark arrive whole.
TEST_F(WizardEndToEndTest, WhatTheRunCannotConvertIsNamedAndTheRunIsIncomplete) {
    const QString old = root_.native() + "/old";
    const auto write = [&](const QString& relative, const QByteArray& bytes) {
        QFile file(old + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("b_agent/Case.txt", "one");
    write("b_agent/case.txt", "two");
    write("b_agent/line\nfeed.txt", "lf");
    write("system/sysenv.ini", "[Mailer]\rSmtp=cr.example.jp\r[MAP]\rUrl=http://cr.example.jp/\r");
    write("system/sysmail.ini",
          "\xEF\xBB\xBF[Parameter]\r\nFooter=" + QStringLiteral("署名").toUtf8() + "\r\n");
    write("../outside.txt", "not the office's");
    ASSERT_TRUE(QDir().mkpath(old + "/work"));
    write("work/notes.txt", "no conversion reads this folder");
    ASSERT_TRUE(QFile::link(root_.native() + "/outside.txt", old + "/b_agent/000099.txt"));
    {
        jet::Database db =
            jet::OpenDatabase(root_.windows() + "old\\db\\C6VmrDB.mdb", ";pwd=" + Conventions::oldPassword());
        db.Execute("DROP TABLE [顧客マスタ1]");
        db.Close();
    }
    fs::setReadFolderHook([&](const QString& folder) {
        return folder == old + "/icon" || folder == old + "/work" ? EACCES : 0;
    });
    open();
    next();
    choose({root_.windows() + "old"});
    fs::setReadFolderHook(nullptr);
    ASSERT_TRUE(QFile::remove(old + "/b_agent/000002.txt"));
    next();
    control<QLineEdit>("txtLogin")->setText(report_.adminName);
    control<QLineEdit>("txtPassword")->setText(report_.adminPassword);
    next();
    next();
    next();

    ASSERT_EQ(wizard_->activePage(), 6);
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Incomplete)
        << box_->prompts().join(" / ").toStdString();
    const QString result = shownLines().join(u'\n');
    // Each left-out entry: its reason, then its path on a line of its own where both do not fit one.
    for (const auto& [reason, path] : std::initializer_list<std::pair<QString, QString>>{
             {"大文字小文字だけが違う名前と重なるため取得していません：", old + "/b_agent/Case.txt"},
             {"大文字小文字だけが違う名前と重なるため取得していません：", old + "/b_agent/case.txt"},
             {"Windows のファイル名にできない名前のため取得していません：", old + "/b_agent/line\nfeed.txt"},
             {"コンバート元の外へのリンクのため取得していません：", old + "/b_agent/000099.txt"},
             {"読み取れないフォルダのため取得していません：", old + "/icon"}})
        EXPECT_TRUE(result.contains(leftOutEntry(reason, path, "\n") + "\n"))
            << (reason + path).toStdString() << "\n"
            << result.toStdString();
    // A line too long for the box reads on in the next: a sentence at a phrase, a path after a separator.
    const QString gone = "\n" + ResultLines::Fold(old + "/b_agent/000002.txt", "  ").join(u'\n') + "\n";
    EXPECT_TRUE(result.contains(gone)) << gone.toStdString() << "\n" << result.toStdString();
    const QString missing =
        QStringLiteral("顧客マスタ1 が旧データベース C6VmrDB.mdb にないため、コンバートしていません。");
    EXPECT_TRUE(QString(result).remove(u'\n').contains(missing)) << result.toStdString();
    EXPECT_FALSE(result.contains(old + "/work"));

    const QString agent = root_.native() + "/new/agent";
    for (const char* name : {"Case.txt", "case.txt", "000099.txt"})
        EXPECT_FALSE(QFileInfo::exists(agent + "/" + name)) << name;
    EXPECT_EQ(QDir(agent).entryList(QDir::Files).filter("feed").size(), 0);
    const QString system = root_.windows() + "new\\system\\";
    EXPECT_EQ(profile::getString(system + "sysenv.ini", "MAP", "Url"), "http://cr.example.jp/");
    EXPECT_EQ(profile::getString(system + "sysmail.ini", "Parameter", "Footer"), QStringLiteral("署名"));
}

// What the result page says after a run that stopped part way, as the user reads it: every line fits
// the result box at its size and font (the box keeps its lines whole and scrolls sideways), and an
// error names the key in words, the procedure and the step inside it that failed.
class StoppedRunTest : public WizardEndToEndTest {
protected:
    void toSummary() {
        ASSERT_NO_FATAL_FAILURE(toOptionsPage());
        next();
        ASSERT_EQ(wizard_->activePage(), 5) << box_->prompts().join(" / ").toStdString();
    }

    QString newMain() const { return root_.windows() + "new\\db\\C7VmrDB.mdb"; }
};

TEST_F(StoppedRunTest, AnErrorIsReadWithoutScrollingAndNamesTheStepThatFailed) {
    {
        // The first step of the first key fails: the work tables are cleared inside Do共通定義.
        jet::Database db = jet::OpenDatabase(newMain(), ";pwd=" + Conventions::newPassword());
        db.Execute("DROP TABLE 削除履歴マスタ");
        db.Close();
    }
    ASSERT_NO_FATAL_FAILURE(toSummary());
    next();
    ASSERT_EQ(wizard_->activePage(), 6);
    ASSERT_EQ(wizard_->resultState(), fConvertWizardEx::Error);
    const QStringList lines = shownLines();
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(
        text.contains("データコンバートはエラーが発生したため中止しました。\n"
                      "  項目：共通定義マスタ\n"
                      "  処理：[cZelkDbConvertCore.Do共通定義]\n"
                      "  エラーの箇所：[cZelkDbConvertCore.DoClear]\n"))
        << text.toStdString();
    // The backup and the file it restores, each on lines of its own, a long path reading on in the next.
    const QString native = root_.native();
    EXPECT_TRUE(lines.contains("  バックアップ：")) << text.toStdString();
    EXPECT_TRUE(text.contains("  元のファイル：\n" +
                              ResultLines::Fold(native + "/new/db/C7VmrDB.mdb", "    ").join(u'\n') + "\n"))
        << text.toStdString();
    const QString folder = QStringLiteral(VMR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(wizard_->grab().save(folder + "/wizard-error-result.png"));
}

TEST_F(StoppedRunTest, AnAbortIsReadWithoutScrolling) {
    ASSERT_NO_FATAL_FAILURE(toSummary());
    // Stop once the conversion itself is under way, as a user watching the progress window would.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        fConvertProcessEx* window = progressWindow();
        if (!window || !window->pnlPrimaryMessage()->text().endsWith("コンバート中です...")) return;
        watch.stop();
        window->findChild<QPushButton*>("cmdAbort")->click();
    });
    watch.start(0);
    next();
    ASSERT_EQ(wizard_->activePage(), 6);
    ASSERT_EQ(wizard_->resultState(), fConvertWizardEx::Interrupted)
        << box_->prompts().join(" / ").toStdString();
    const QString text = shownLines().join(u'\n');
    EXPECT_TRUE(text.contains("データコンバートは途中で中止されました。")) << text.toStdString();
    EXPECT_TRUE(text.contains("  元のファイル：")) << text.toStdString();
}

}  // namespace
