#pragma once

#include "dbconv/cZelkDbConvertCore.h"
#include "platform/jet/Database.h"
#include "services/cProcessProgress.h"
#include "tests/db/PrintQString.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgressFakes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QVariant>
#include <memory>

// An old installation's main and mail databases with the given number of branches, a fresh new
// installation's two, and a core wired to them at edition 2 with a recording progress reporter.
class CoreFixture : public ::testing::Test {
protected:
    explicit CoreFixture(int branches = 1);
    void SetUp() override;

    // Adds one row of the given column values to a table.
    static void addRow(jet::Database& db, const QString& table, const QVariantMap& values);
    static long count(jet::Database& db, const QString& table, const QString& where = QString());
    static QVariant valueOf(jet::Database& db, const QString& sql);
    // One column's values in the order the rows were written: a plain scan of the table, which no
    // index puts in key order.
    static QStringList writeOrder(jet::Database& db, const QString& table, const QString& column);
    // The id that the next added row gets from the table's counter column.
    static qint64 nextCounter(jet::Database& db, const QString& table, const QString& column);

    int branches_;
    TempDir temp_;
    LogCapture log_{temp_.windows()};
    jet::Database oldDb_;
    jet::Database newDb_;
    jet::Database oldMailDb_;
    jet::Database newMailDb_;
    std::shared_ptr<FakeCaptionPanel> captions_ = std::make_shared<FakeCaptionPanel>();
    std::shared_ptr<FakeCaptionPanel> details_ = std::make_shared<FakeCaptionPanel>();
    std::shared_ptr<FakeFloodPanel> bar_ = std::make_shared<FakeFloodPanel>();
    std::shared_ptr<cProcessProgress> progress_ = std::make_shared<cProcessProgress>([] {});
    cZelkDbConvertCore core_;
};
