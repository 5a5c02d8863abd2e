/*
 * Creates an empty support database in the temp folder, hands it to the converter core, and
 * inserts step-mail rows for the tests. The typed helpers only choose table, id column and column
 * values; the insert itself happens in addWithId. Rows are built top down, because a category id
 * feeds scenarios and manuscripts, and their ids feed a step.
 */
#include "tests/dbconv/StepMailFixture.h"

#include "tests/schemas/SchemaCopy.h"

void StepMailFixture::SetUp() {
    CoreFixture::SetUp();
    convertDb_ =
        SchemaCopy::create(temp_.windows() + QStringLiteral("ConvertDB.mdb"), QStringLiteral("ConvertDB"), 1);
    core_.setConvertDatabase(convertDb_);
}

qint32 StepMailFixture::addWithId(jet::Database& db, const QString& table, const QString& idColumn,
                                  const QVariantMap& values) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']'));
    rs.AddNew();
    // The engine numbers the row at AddNew, so the id is read before Update ends the edit. An id
    // column among the values would make the returned id stale.
    const qint32 id = rs.value(idColumn).toInt();
    for (auto it = values.begin(); it != values.end(); ++it) rs.setValue(it.key(), it.value());
    rs.Update();
    return id;
}

qint32 StepMailFixture::addCategory(jet::Database& db, int branch, int order, const QString& name) {
    return addWithId(db, "ステップメール区分マスタ", "区分ID",
                     {{"分類", 2}, {"区分名", name}, {"表示順", order}, {"分割番号", branch}});
}

// The name carries the category id, not the display order, so scenarios of one category share a
// name.
qint32 StepMailFixture::addScenario(jet::Database& db, int branch, qint32 category, int order) {
    return addWithId(db, "シナリオマスタ", "シナリオID",
                     {{"区分ID", category},
                      {"シナリオ名", QStringLiteral("シナリオ%1").arg(category)},
                      {"移行シナリオID", 77},
                      {"表示順", order},
                      {"分割番号", branch}});
}

qint32 StepMailFixture::addManuscript(jet::Database& db, int branch, qint32 category, int order) {
    return addWithId(db, "ステップ原稿マスタ", "原稿ID",
                     {{"区分ID", category},
                      {"タイトル", QStringLiteral("原稿%1").arg(order)},
                      {"表示順", order},
                      {"分割番号", branch}});
}

qint32 StepMailFixture::addStep(jet::Database& db, qint32 scenario, qint32 manuscript, int number) {
    return addWithId(
        db, "ステップマスタ", "ステップID",
        {{"シナリオID", scenario}, {"PC原稿ID", manuscript}, {"ステップNo", number}, {"携帯原稿ID", 55}});
}
