/*
 * Checks the logger by writing real files in a temporary folder and comparing their text or raw
 * bytes, with a fake clock so the stamps are fixed. The logger tests share a fixture that points a
 * fresh logger at conv.log, lets every level through and reads the file back. The remaining tests
 * cover the process-wide objects, the error report that feeds both the result text and the log,
 * the growing string buffer, and the default log path.
 */
#include "services/ErrorReport.h"
#include "services/ProgramFolder.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include "platform/text/Cp932.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>
#include <QFile>
#include <csignal>
#include <functional>

// Members are destroyed in reverse order, so the logger goes before the clock and the folder that
// holds its file.
class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        logger_.setOutputPath(dir_.windows() + "conv.log");
        logger_.setAllowOutput(true);
        logger_.setOutputLevel(0);
    }
    // An unopenable file reads as "<missing>", which keeps an absent log distinct from an empty
    // one.
    QByteArray bytes() const {
        QFile file(dir_.nativeFile("conv.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString logged() const { return text::decodeCp932(bytes()); }
    // The stamp is the clock's starting time, so this matches only records written before a test
    // advances the clock.
    static QByteArray record(const QString& msg) {
        return text::encodeCp932("2026/03/04 05:06:07【INFO】" + msg + "\r\n");
    }

    TempDir dir_;
    FakeClock clock_;
    cLogger2 logger_;
};

TEST_F(LoggerTest, RecordFormat) {
    struct Case {
        qint32 level;
        qint32 exnum;
        QString desc, src, expected;
    };
    const QString stamp = "2026/03/04 05:06:07";
    // The error number decides whether the error part appears. With 0 the description and source
    // are dropped even when given, as in the first row; with 91 all three labels are written
    // although both texts are empty.
    const Case cases[] = {
        {1, 0, "ignored", "ignored", stamp + "【INFO】m"},
        {0, 0, "", "", stamp + "【DEBUG】m"},
        {3, 0, "", "", stamp + "【ERROR】m"},
        {2, 91, "", "", stamp + "【WARN】m\r\n【Err.Number】91\r\n【Err.Description】\r\n【Err.Source】"},
        {2, -2147217900, "説明", "DAO",
         stamp + "【WARN】m\r\n【Err.Number】-2147217900\r\n【Err.Description】説明\r\n【Err.Source】DAO"},
    };
    for (const Case& c : cases) {
        // Records are appended, so without the removal each case would also read those of the
        // earlier ones.
        QFile::remove(dir_.nativeFile("conv.log"));
        logger_.Out(c.level, "m", c.exnum, c.desc, c.src);
        EXPECT_EQ(logged(), c.expected + "\r\n");
    }
}

TEST_F(LoggerTest, LevelFilteringAndSwitch) {
    struct Case {
        bool allow;
        qint32 outputLevel;
        int written;  // of the four records, one per level
    };
    // A record passes when its level is at least the output level: 1 drops only DEBUG and leaves
    // three, 3 leaves only ERROR.
    const Case cases[] = {{false, 0, 0}, {true, 0, 4}, {true, 1, 3}, {true, 3, 1}};
    for (const Case& c : cases) {
        QFile::remove(dir_.nativeFile("conv.log"));
        logger_.setAllowOutput(c.allow);
        logger_.setOutputLevel(c.outputLevel);
        logger_.DebugOut("d");
        logger_.InfoOut("i");
        logger_.WarnOut("w");
        logger_.ErrorOut("e");
        // With output switched off the file is not even created.
        if (c.written == 0) {
            EXPECT_FALSE(QFile::exists(dir_.nativeFile("conv.log")));
        } else {
            // These records carry no error part, so each is one line and the line ends count the
            // records.
            EXPECT_EQ(logged().count("\r\n"), c.written) << c.outputLevel;
        }
    }
}

TEST_F(LoggerTest, RecordsAreCp932AndAppendedInOrder) {
    // Content already present must survive, which shows that the logger appends to a file it did
    // not create.
    QFile file(dir_.nativeFile("conv.log"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept\r\n");
    file.close();
    logger_.InfoOut("-- Start --");
    clock_.advance(1000);
    logger_.InfoOut("表㎡");
    // The bytes are spelled out so that the check does not lean on the encoder used elsewhere. The
    // second byte of 表 is 5C, the same value as a backslash, and must come through unchanged.
    const QByteArray expected = QByteArray("kept\r\n") +
                                "2026/03/04 05:06:07\x81\x79INFO\x81\x7A-- Start --\r\n" +
                                "2026/03/04 05:06:08\x81\x79INFO\x81\x7A\x95\x5C\x87\x75\r\n";
    EXPECT_EQ(bytes(), expected);
}

TEST_F(LoggerTest, AFailedWriteIsSwallowedAndLeavesTheCallersError) {
    // The folder "missing" is never created, so the log cannot be opened there.
    logger_.setOutputPath(dir_.windows() + "missing\\conv.log");
    try {
        vb::raise(53, "caller");
    } catch (const vb::VbError& e) {
        EXPECT_NO_THROW(logger_.WarnOut("[x]", e));
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.source(), "caller");
        // The caller's exception must still be the one being handled after the logger has dealt
        // with its own failure.
        EXPECT_TRUE(std::current_exception() != nullptr);
    }
    logger_.setOutputPath(dir_.windows() + "conv.log");
    // One failed write must not disable the logger: a usable path makes it write again.
    logger_.InfoOut("next");
    EXPECT_TRUE(logged().endsWith("【INFO】next\r\n"));
}

// The file stays open between records, yet each record goes where an open by its path would put it.
TEST_F(LoggerTest, EachRecordGoesToTheFileAtThePathNow) {
    const QString log = dir_.nativeFile("conv.log");
    const QString aside = dir_.nativeFile("aside.log");
    // Renaming keeps the old file alive under another name, so a logger that went on using its
    // open file would add "b" to aside.log. The ASSERT leaves only this lambda, not the test.
    const auto replaceBy = [&](const QByteArray& content) {
        QFile::rename(log, aside);
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    struct Case {
        const char* what;
        std::function<void()> between;
        QByteArray log, aside;
    };
    // Each row gives what happens between records "a" and "b", then the expected contents of both
    // files. In the read-only row "b" is lost, because opening by path would fail even though the
    // earlier open file could still take it.
    const Case cases[] = {
        {"left alone", [] {}, record("a") + record("b"), "<missing>"},
        {"deleted", [&] { QFile::remove(log); }, record("b"), "<missing>"},
        {"moved away", [&] { QFile::rename(log, aside); }, record("b"), record("a")},
        {"replaced", [&] { replaceBy("other\r\n"); }, "other\r\n" + record("b"), record("a")},
        {"made read-only", [&] { QFile::setPermissions(log, QFile::ReadOwner); }, record("a"), "<missing>"},
        {"sent elsewhere and back",
         [&] {
             logger_.setOutputPath(dir_.windows() + "aside.log");
             logger_.InfoOut("x");
             // The different case must still lead to the existing conv.log.
             logger_.setOutputPath(dir_.windows() + "CONV.LOG");
         },
         record("a") + record("b"), record("x")},
    };
    for (const Case& c : cases) {
        QFile::remove(log);
        QFile::remove(aside);
        logger_.setOutputPath(dir_.windows() + "conv.log");
        logger_.InfoOut("a");
        c.between();
        logger_.InfoOut("b");
        EXPECT_EQ(bytes(), c.log) << c.what;
        QFile file(aside);
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>"), c.aside)
            << c.what;
    }
}

// A record is in the file once the call returns: nothing waits in a buffer for a kill to lose.
TEST_F(LoggerTest, ARecordWrittenJustBeforeAKillIsInTheFile) {
    // The fast style forks without running the test again from its start, so the child inherits
    // this logger, its folder and the record already written.
    GTEST_FLAG_SET(death_test_style, "fast");
    logger_.InfoOut("first");
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to flush "last".
    EXPECT_EXIT(
        {
            logger_.InfoOut("last");
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(bytes(), record("first") + record("last"));
}

TEST(ProcessWide, AccessorsGiveOneObjectEach) {
    EXPECT_EQ(&Logger(), &Logger());
    EXPECT_EQ(&ResultText(), &ResultText());
    // Level 4 lies past the four that have a label, and gives an empty record.
    EXPECT_TRUE(Logger().FormatRecord("s", 4, "m", 0, "", "").isEmpty());
}

TEST_F(LoggerTest, ReportErrorWritesTheResultEntryThenTheWarning) {
    LogCapture capture(dir_.windows());
    try {
        throw vb::VbError(-3, "壊れた", "jet");
    } catch (const vb::VbError& e) {
        // The result entry holds only number and description; the log record adds the label and
        // the source.
        ReportError("[cDbCommon.Backup]", e);
    }
    EXPECT_EQ(capture.result(), "【Err.Number】-3\r\n【Err.Description】壊れた\r\n");
    EXPECT_EQ(capture.log(),
              "2026/03/04 05:06:07【WARN】[cDbCommon.Backup]\r\n【Err.Number】-3\r\n"
              "【Err.Description】壊れた\r\n【Err.Source】jet\r\n");
    // The result text is one object for the whole process, so leftovers would reach later tests.
    ResultText().Clear();
}

TEST(FastAddString, GrowthAndText) {
    cFastAddStringEx s;
    EXPECT_EQ(s.BufferSize(), 128);
    // Room grows in steps of the buffer size: 200 characters need two steps of 128, hence 256.
    s.Append(QString(200, u'x'));
    EXPECT_EQ(s.capacity(), 256);
    EXPECT_EQ(s.length(), 200);
    EXPECT_EQ(s.Text(), QString(200, u'x'));
    s.Append("");
    EXPECT_EQ(s.capacity(), 256);
    EXPECT_EQ(s.length(), 200);

    // Setting the text makes the capacity fit exactly, 3 here, so the next character adds a full
    // step: 3 + 128 = 131.
    s.setText("abc");
    EXPECT_EQ(s.capacity(), 3);
    s.Append("d");
    EXPECT_EQ(s.capacity(), 131);
    EXPECT_EQ(s.Text(), "abcd");
    s.AppendLine("");
    EXPECT_EQ(s.Text(), "abcd\r\n");
}

TEST(FastAddString, BufferSizeRules) {
    cFastAddStringEx s;
    // A negative size falls back to the default of 128.
    s.setBufferSize(-5);
    EXPECT_EQ(s.BufferSize(), 128);
    s.setBufferSize(1000);
    s.setText("");
    EXPECT_EQ(s.BufferSize(), 1000);
    // Unlike setting an empty text, Clear also resets the buffer size and gives up the capacity.
    s.Clear();
    EXPECT_EQ(s.BufferSize(), 128);
    EXPECT_EQ(s.capacity(), 0);
    // With a step of 1 the capacity grows only as far as needed, so it ends equal to the length.
    s.setBufferSize(1);
    for (int i = 0; i < 50; ++i) s.AppendLine(QString::number(i));
    EXPECT_TRUE(s.Text().startsWith("0\r\n1\r\n2\r\n"));
    EXPECT_EQ(s.capacity(), s.length());
}

TEST(LoggerDefaults, OutputPathIsInTheProgramFolder) {
    TempDir dir;
    // The folder is set without its closing backslash, the form ProgramFolder returns.
    SetProgramFolder(dir.windows().chopped(1));
    EXPECT_EQ(ProgramFolder() + "\\", dir.windows());
    // The logger takes its default path when constructed: resetting the folder on the next line
    // does not move logger.log.
    cLogger2 logger;
    SetProgramFolder("");
    logger.setAllowOutput(true);
    logger.ErrorOut("x");
    EXPECT_TRUE(QFile::exists(dir.nativeFile("logger.log")));
    // An empty setting brings back a default folder rather than leaving the name empty.
    EXPECT_FALSE(ProgramFolder().isEmpty());
    EXPECT_FALSE(ProgramFolder().endsWith("\\"));
}
