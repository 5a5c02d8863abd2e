#include "platform/jet/Database.h"

#include "platform/jet/Connection.h"
#include "platform/jet/DataType.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"
#include "tests/platform/jet/TimerCommitDelay.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <ostream>
#include <string>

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

// Each case fills a batch that cannot be committed without the file growing, then lets the commit
// happen its own way; the failure must reach the caller.
struct FailedCommitCase {
    const char* name;
    std::function<int(jet::Database& db, const JetScratch& scratch)> afterLimit;
};

void PrintTo(const FailedCommitCase& c, std::ostream* os) {
    *os << c.name;
}

// Opening the same file again commits the first connection's batch, which fails.
void openSibling(const JetScratch& scratch) {
    jet::Database sibling = jet::OpenDatabase(scratch.path(), scratch.connect());
    sibling.Close();
}

const FailedCommitCase kFailedCommits[] = {
    {"ATimerCommitThatFailsIsRaisedByTheNextCall",
     [](jet::Database& db, const JetScratch&) {
         QCoreApplication::processEvents();  // the engine's commit timer runs here, and fails
         const int next = outcomeOf([&] { db.OpenRecordset(QStringLiteral("SELECT * FROM T")).Close(); });
         if (next != kRaised) return next;
         // Raised once: the call after it works, and Close has nothing left to report.
         db.OpenRecordset(QStringLiteral("SELECT * FROM T")).Close();
         db.Close();
         return kRaised;
     }},
    {"ASiblingCommitThatFailsIsRaisedByTheNextCallOnItsOwnConnection",
     [](jet::Database& db, const JetScratch& scratch) {
         openSibling(scratch);
         return outcomeOf([&] { db.Execute(QStringLiteral("DELETE FROM T WHERE ID = 0")); });
     }},
    {"AFailedCommitThatCloseFindsIsRaisedByClose",
     [](jet::Database& db, const JetScratch& scratch) {
         openSibling(scratch);
         const int closing = outcomeOf([&] { db.Close(); });
         return closing == kRaised && !db.isOpen() ? kRaised : closing == kRaised ? kWrongError : closing;
     }},
};

class JetFailedCommit : public JetCommitFailure, public ::testing::WithParamInterface<FailedCommitCase> {};

TEST_P(JetFailedCommit, IsRaised) {
    scratch.db.Close();
    const int code = inChildProcess([&] {
        // The timer is due at once: the event loop's next pass, if a case lets it run, commits.
        const TimerCommitDelay prompt(0);
        jet::Database db = jet::OpenDatabase(scratch.path(), scratch.connect());
        addRows(db, 300);
        limitFileSize(scratch.nativePath());
        return GetParam().afterLimit(db, scratch);
    });
    EXPECT_EQ(code, kRaised);
}

INSTANTIATE_TEST_SUITE_P(Ways, JetFailedCommit, ::testing::ValuesIn(kFailedCommits),
                         [](const ::testing::TestParamInfo<FailedCommitCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
