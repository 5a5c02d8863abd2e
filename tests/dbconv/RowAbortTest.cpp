#include "tests/dbconv/CoreFixture.h"

#include <QRegularExpression>
#include <functional>

namespace {

constexpr int kRows = 40;
constexpr int kStopAfter = 7;

// The detail panel of the progress window: when it shows the row at which the person presses Abort,
// the flag reaches the running core, as the console's Abort hands it on.
class AbortingPanel : public ICaptionPanel {
public:
    explicit AbortingPanel(cZelkDbConvertCore& core) : core_(core) {}
    void setCaption(const QString& caption) override {
        static const QRegularExpression count(QStringLiteral("(\\d+) 件中 (\\d+) 件まで"));
        const QRegularExpressionMatch match = count.match(caption);
        if (!match.hasMatch() || abortedAt >= 0) return;
        if (match.captured(2).toInt() >= kStopAfter) {
            abortedAt = match.captured(2).toInt();
            core_.setAbort(true);
        }
    }
    void setForeColor(quint32) override {}

    int abortedAt = -1;

private:
    cZelkDbConvertCore& core_;
};

struct AbortCase {
    const char* name;
    std::function<void(CoreFixture&, jet::Database&, int row)> addOldRow;
    std::function<ProcedureResult(cZelkDbConvertCore&)> run;
    const char* target;  // the new table the procedure fills
};

class RowAbortTest : public CoreFixture, public ::testing::WithParamInterface<AbortCase> {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        showEveryReport(*progress_);
        progress_->bindSecondaryDescription(panel_);
    }
    // The panel must see the detail of every row: where the display follows the work at a slower
    // pace, its interval is set to nothing.
    template <class Progress>
    static void showEveryReport(Progress& progress) {
        if constexpr (requires { progress.setDisplayInterval(0); }) progress.setDisplayInterval(0);
    }
    std::shared_ptr<AbortingPanel> panel_ = std::make_shared<AbortingPanel>(core_);

public:
    using CoreFixture::addRow;
};

void addProperty(CoreFixture&, jet::Database& db, int row) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM T_取扱物件"));
    rs.AddNew();
    rs.setValue(QStringLiteral("物件番号"), row + 1);
    rs.Update();
}

void addKind(CoreFixture&, jet::Database& db, int row) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM 種目マスタ"));
    rs.AddNew();
    rs.setValue(QStringLiteral("種目名"), QStringLiteral("種目%1").arg(row));
    rs.setValue(QStringLiteral("表示順"), row);
    rs.Update();
}

void addCost(CoreFixture& fixture, jet::Database& db, int row) {
    addProperty(fixture, db, row);
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM 諸費用マスタ"));
    rs.AddNew();
    rs.setValue(QStringLiteral("物件番号"), row + 1);
    rs.setValue(QStringLiteral("表示順"), 1);
    rs.setValue(QStringLiteral("諸費用名"), QStringLiteral("鍵交換"));
    rs.setValue(QStringLiteral("諸費用額"), 10000);
    rs.Update();
}

void addSent(CoreFixture&, jet::Database& db, int row) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM 送信済みリスト"));
    rs.AddNew();
    rs.setValue(QStringLiteral("顧客番号"), row + 1);
    rs.setValue(QStringLiteral("物件番号"), row + 1);
    rs.Update();
}

// One procedure of each loop shape: its own row loop with a side lookup, the toolkit's generic
// copy, a loop over owners with rows of their own, and the per-branch walk.
const AbortCase kCases[] = {
    {"properties", addProperty, [](cZelkDbConvertCore& c) { return c.Do物件(QStringLiteral("T_取扱物件")); },
     "T_取扱物件"},
    {"toolkit_copy", addKind, [](cZelkDbConvertCore& c) { return c.Do種目(); }, "種目マスタ"},
    {"costs", addCost, [](cZelkDbConvertCore& c) { return c.Do諸費用(); }, "T_取扱物件諸費用"},
    {"branch_walk", addSent, [](cZelkDbConvertCore& c) { return c.Do送信済み(); }, "送信済みリスト"},
};

// Abort pressed while row N is shown: the loop stops before row N+1, the new table holds the N rows
// written, and the procedure ends with False and no error, so that the run is not taken for done.
TEST_P(RowAbortTest, StopsAtTheNextRowAndAnswersFalse) {
    const AbortCase& c = GetParam();
    for (int row = 0; row < kRows; ++row) c.addOldRow(*this, oldDb_, row);

    EXPECT_EQ(c.run(core_), ProcedureResult::False);

    ASSERT_EQ(panel_->abortedAt, kStopAfter);
    EXPECT_EQ(count(newDb_, QString::fromUtf8(c.target)), kStopAfter);
    EXPECT_FALSE(log_.result().contains(QStringLiteral("Err"))) << log_.result().toStdString();
    EXPECT_TRUE(log_.log().contains(QStringLiteral("中断しました"))) << log_.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Loops, RowAbortTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The movie check stops too: the rows deleted so far are counted, and it answers False so that the
// picture summaries are not recomputed over a half-checked table.
TEST_F(RowAbortTest, MovieCheckStopsAndCountsWhatItDeleted) {
    for (int row = 0; row < kRows; ++row)
        addRow(newDb_, "画像マスタ", {{"物件番号", row + 1}, {"種類", 5}, {"表示順", 1}});

    EXPECT_FALSE(core_.PhotoMastEggDataCheck());

    ASSERT_EQ(panel_->abortedAt, kStopAfter);
    EXPECT_EQ(count(newDb_, "画像マスタ"), kRows - kStopAfter);
    EXPECT_EQ(log_.result(),
              QStringLiteral("画像マスタ の動画データ %1 件を、動画ファイルがないため削除しました。\r\n")
                  .arg(kStopAfter));
}

class RowAbortPassesTest : public CoreFixture {};

// Without an abort the same loops run to their end.
TEST_F(RowAbortPassesTest, WithoutAbortEveryRowIsWritten) {
    for (int row = 0; row < kRows; ++row) addProperty(*this, oldDb_, row);
    EXPECT_EQ(core_.Do物件(QStringLiteral("T_取扱物件")), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, QStringLiteral("T_取扱物件")), kRows);
}

// The publication passes run after an abort too (the console runs them over what was converted):
// their statements are not rows, and the flag does not stop them.
TEST_F(RowAbortPassesTest, PublicationPassesRunAfterAnAbort) {
    core_.setAbort(true);
    core_.Change_画像マスタ();
    EXPECT_TRUE(log_.log().contains(QStringLiteral("画像マスタデータチェック - count:")))
        << log_.log().toStdString();
    EXPECT_FALSE(log_.log().contains(QStringLiteral("中断しました")));
}

// An abort inside the step-mail split of the preamble ends the preamble with False.
TEST_F(RowAbortPassesTest, PreambleAnswersFalseAfterAnAbort) {
    core_.setAbort(true);
    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::False);
}

}  // namespace
