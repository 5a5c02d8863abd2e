#pragma once

#include "tests/dbconv/CoreFixture.h"

// The core fixture with the converter's support database, empty, wired in, and short ways to add
// step-mail rows.
class StepMailFixture : public CoreFixture {
protected:
    explicit StepMailFixture(int branches = 1) : CoreFixture(branches) {}
    void SetUp() override;

    // Each returns the id the engine gave the new row.
    static qint32 addCategory(jet::Database& db, int branch, int order, const QString& name = "区分");
    static qint32 addScenario(jet::Database& db, int branch, qint32 category, int order = 1);
    static qint32 addManuscript(jet::Database& db, int branch, qint32 category, int order = 1);
    static qint32 addStep(jet::Database& db, qint32 scenario, qint32 manuscript, int number = 1);
    static qint32 addWithId(jet::Database& db, const QString& table, const QString& idColumn,
                            const QVariantMap& values);

    jet::Database convertDb_;
};
