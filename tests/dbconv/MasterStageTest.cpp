/*
 * Runs the whole master stage over a generated pair of databases and then checks one result that
 * depends on several tables working together: the company name in the sent lists. kMasterStage
 * holds the procedures in the order in which they are called on one shared core. Afterwards the
 * test goes through the branches, builds a map from customer number to company out of the old
 * customer table and compares the new sent list with it. The order of the list matters, because
 * the procedures run one after another on the same two databases.
 */
#include "dbconv/cZelkDbConvertCore.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Conversion.h"
#include "services/cGroupItems.h"
#include "services/cProcessProgress.h"
#include "tests/db/PrintQString.h"
#include "tests/dbconv/GeneratedPairFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <gtest/gtest.h>
#include <QHash>

namespace {

using Procedure = std::function<ProcedureResult(cZelkDbConvertCore&)>;

// The procedure's name is turned into a string for failure messages, and the call is wrapped in a
// lambda. The wrapping gives procedures with and without an argument the same type, so that one
// list can hold both.
#define PLAIN(procedure)                                                       \
    {                                                                          \
#procedure, [](cZelkDbConvertCore & core) { return core.procedure(); } \
    }
// The key goes to the procedure as its argument but is not part of the label. Do物件 therefore
// appears twice under the same name, once for each of its tables.
#define KEYED(procedure, key)                                                     \
    {                                                                             \
#procedure, [](cZelkDbConvertCore & core) { return core.procedure(key); } \
    }

// The master stage's table keys in the driver's order, each with its procedure.
const std::pair<const char*, Procedure> kMasterStage[] = {
    PLAIN(Do共通定義),
    PLAIN(Do種目),
    PLAIN(Do特選),
    PLAIN(Do特色),
    PLAIN(Doエリア),
    PLAIN(Do沿線),
    PLAIN(Do駅名),
    PLAIN(Doエリア駅),
    PLAIN(Do間取),
    PLAIN(Do検索条件),
    PLAIN(Do固定キー),
    PLAIN(Doアクション),
    PLAIN(Doルール),
    PLAIN(Doランク),
    KEYED(Do物件, "T_取扱物件"),
    KEYED(Do物件, "T_不要物件"),
    PLAIN(Do諸費用),
    PLAIN(Do価格履歴),
    PLAIN(Do物件分類履歴),
    PLAIN(Do顧客),
    PLAIN(Do顧客希望),
    PLAIN(Do送信済み),
    PLAIN(Doスケジュール),
    PLAIN(Doスケジュール管理),
    PLAIN(Do接客状況),
    PLAIN(Do帯送信用雛型説明),
    PLAIN(Do業者),
    PLAIN(Do業者FAX),
    PLAIN(Do口座番号),
    PLAIN(Doデータパスマスタ),
    PLAIN(Do客付ダウンロードマスタ),
    PLAIN(Do一覧表),
    PLAIN(Do印刷タイトル履歴),
    PLAIN(Do図面),
    PLAIN(Do評価),
    PLAIN(Do評価点),
    PLAIN(DoHP駅別),
    PLAIN(DoHP詳細),
    PLAIN(DoHPタグ),
    PLAIN(Do雛型署名),
    PLAIN(Do雛形説明),
    PLAIN(Do重複項目),
    PLAIN(Do緯度経度),
    PLAIN(Doオプション機能),
    KEYED(Do郵便番号, "郵便番号"),
    KEYED(Do郵便番号, "郵便番号_顧客"),
    PLAIN(Do検索条件グループマスタ),
    PLAIN(Do物件削除履歴),
    PLAIN(DoCategory),
    PLAIN(DoRecommend),
    PLAIN(DoTrait),
    PLAIN(DoSearchConditions),
    PLAIN(DoSearchSet),
    PLAIN(DoCategoryType),
    PLAIN(DoKind),
    PLAIN(Doステップ認証),
    PLAIN(Doステップメール区分マスタ),
    PLAIN(Doシナリオ),
    PLAIN(Doステップ),
    PLAIN(Doステップ原稿),
    PLAIN(Do配信顧客),
    PLAIN(Do配信予定),
    PLAIN(Do配信履歴),
    PLAIN(Doルールシナリオ),
    PLAIN(Do管理者),
    PLAIN(Do画像マスタ),
    PLAIN(DoVPN共通定義),
    PLAIN(DoVPN管理者),
    PLAIN(DoVPNマスタ),
    PLAIN(Do棟マスタ),
    PLAIN(Do棟物件),
    PLAIN(Do棟削除履歴),
    PLAIN(Doお勧め一覧),
};

#undef PLAIN
#undef KEYED

// The whole master stage over a generated pair.
class MasterStageTest : public GeneratedPairFixture {
protected:
    // Company of each customer of one branch's old customer table that has one.
    QHash<qint64, QString> companies(const QString& table) {
        // Customers with a null or empty company are left out by the query, so a number found in
        // the map always has a company to compare. Should a number occur twice, the later row
        // wins.
        QHash<qint64, QString> result;
        jet::Recordset rs = oldDb_.OpenRecordset("SELECT 顧客番号,会社_学校名 FROM [" + table +
                                                 "] WHERE 会社_学校名 IS NOT NULL AND 会社_学校名<>''");
        for (; !rs.Eof(); rs.MoveNext())
            result.insert(rs.value("顧客番号").toLongLong(), vb::Text(rs.value("会社_学校名")));
        return result;
    }
};

// After the whole master stage every sent-list row of every branch whose customer has a company
// carries that company, taken from the branch's own customers.
TEST_F(MasterStageTest, EverySentListRowCarriesItsBranchCustomersCompany) {
    // The first procedure that returns False ends the test, and its name and the recorded error
    // are printed. Any other result lets the stage go on.
    for (const auto& [name, procedure] : kMasterStage)
        ASSERT_NE(procedure(core_), ProcedureResult::False) << name << "\n" << log_.result().toStdString();

    for (int branch = 0; branch < kBranches; ++branch) {
        // Branch 0 has no number in its table names, while branch 1 reads 顧客マスタ1 and 送信済みリスト1.
        const QString suffix = branch == 0 ? QString() : QString::number(branch);
        SCOPED_TRACE(branch);
        // The lookup below uses the customer number alone, so the map must come from the branch
        // whose sent list is read. A map shared by all branches could return another branch's
        // customer.
        const QHash<qint64, QString> company = companies("顧客マスタ" + suffix);
        // With an empty map the loop below would compare nothing.
        ASSERT_FALSE(company.isEmpty()) << "the generated branch has customers with a company";
        // The query does not filter on the company, because a row whose company is missing is just
        // what the comparison has to find.
        jet::Recordset rs =
            newDb_.OpenRecordset("SELECT 顧客番号,会社_学校名 FROM [送信済みリスト" + suffix + "]");
        int withCompany = 0;
        int rows = 0;
        // Counting in the loop header includes the rows that continue skips.
        for (; !rs.Eof(); rs.MoveNext(), ++rows) {
            const qint64 customer = rs.value("顧客番号").toLongLong();
            // A customer without a company in the old table sets no expectation for the row.
            if (!company.contains(customer)) continue;
            ++withCompany;
            EXPECT_EQ(vb::Text(rs.value("会社_学校名")), company.value(customer)) << "customer " << customer;
        }
        // At least one row must have been compared. The row count in the message tells an empty
        // sent list from one that has no customer with a company.
        EXPECT_GT(withCompany, 0) << "rows " << rows;
    }
}

}  // namespace
