#include "platform/jet/Database.h"

#include "platform/jet/DataType.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

namespace {

// Exit codes of the child process.
constexpr int kRaised = 0;      // the engine raised a disk error
constexpr int kSilent = 1;      // nothing was raised: the rows went without a word
constexpr int kWrongError = 2;  // something else was raised

bool isDiskError(const vb::VbError& e) {
    return e.number() == 3026 || e.number() == 3043;
}

// The outcome of a call expected to raise the disk error.
int outcomeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::VbError& e) {
        if (!isDiskError(e)) return kWrongError;
        if (!e.description().contains(QStringLiteral("test.mdb"))) return kWrongError;
        return kRaised;
    }
    return kSilent;
}

class JetCommitFailure : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.table(QStringLiteral("T"), {{"ID", jet::dbLong, 0, true}, {"Body", jet::dbMemo}},
                      QStringLiteral("ID"));
        scratch.db.Commit();
    }

    // Adds rows big enough that their batch cannot be committed without the file growing.
    static void addRows(jet::Database& db, int rows) {
        jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
        for (int i = 0; i < rows; ++i) {
            rs.AddNew();
            rs.setValue(QStringLiteral("Body"), QString(2000, QChar(u'行' + i % 7)));
            rs.Update();
        }
        rs.Close();
    }

    long rowsStored() {
        jet::Database db = jet::OpenDatabase(scratch.path(), scratch.connect());
        jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM T"));
        const long count = rs.Fields(0).Value().toInt();
        rs.Close();
        db.Close();
        return count;
    }

    JetScratch scratch;
};

TEST_F(JetCommitFailure, CloseRaisesTheFailedFinalCommitAndEarlierBatchesStay) {
    scratch.db.Close();
    const int code = inChildProcess([&] {
        jet::Database db = jet::OpenDatabase(scratch.path(), scratch.connect());
        addRows(db, 40);
        db.Commit();
        addRows(db, 300);
        limitFileSize(scratch.nativePath());
        return outcomeOf([&] { db.Close(); });
    });
    EXPECT_EQ(code, kRaised);
    // The committed batch stays whole; the file is still a sound database.
    const long stored = rowsStored();
    EXPECT_GE(stored, 40);
    EXPECT_LT(stored, 340);
}

TEST_F(JetCommitFailure, ATimerCommitThatFailsIsRaisedByTheNextCall) {
    scratch.db.Close();
    const int code = inChildProcess([&] {
        jet::Database db = jet::OpenDatabase(scratch.path(), scratch.connect());
        addRows(db, 300);
        limitFileSize(scratch.nativePath());
        QThread::msleep(300);
        QCoreApplication::processEvents();  // the engine's commit timer runs here, and fails
        const int next = outcomeOf([&] { db.OpenRecordset(QStringLiteral("SELECT * FROM T")).Close(); });
        if (next != kRaised) return next;
        // Raised once: the call after it works, and Close has nothing left to report.
        db.OpenRecordset(QStringLiteral("SELECT * FROM T")).Close();
        db.Close();
        return kRaised;
    });
    EXPECT_EQ(code, kRaised);
}

TEST_F(JetCommitFailure, ASiblingCommitThatFailsIsRaisedByTheNextCallOnItsOwnConnection) {
    scratch.db.Close();
    const int code = inChildProcess([&] {
        jet::Database db = jet::OpenDatabase(scratch.path(), scratch.connect());
        addRows(db, 300);
        limitFileSize(scratch.nativePath());
        // Opening the same file again commits the first connection's batch, which fails.
        jet::Database sibling = jet::OpenDatabase(scratch.path(), scratch.connect());
        sibling.Close();
        return outcomeOf([&] { db.Execute(QStringLiteral("DELETE FROM T WHERE ID = 0")); });
    });
    EXPECT_EQ(code, kRaised);
}

TEST_F(JetCommitFailure, AFailedCommitThatCloseFindsIsRaisedByClose) {
    scratch.db.Close();
    const int code = inChildProcess([&] {
        jet::Database db = jet::OpenDatabase(scratch.path(), scratch.connect());
        addRows(db, 300);
        limitFileSize(scratch.nativePath());
        jet::Database sibling = jet::OpenDatabase(scratch.path(), scratch.connect());
        sibling.Close();
        const int closing = outcomeOf([&] { db.Close(); });
        return closing == kRaised && !db.isOpen() ? kRaised : closing == kRaised ? kWrongError : closing;
    });
    EXPECT_EQ(code, kRaised);
}

}  // namespace
