#pragma once

#include "fileconv/cZelkFileConvertCore.h"
#include "services/cGroupItems.h"
#include "services/cProcessProgress.h"
#include "tests/db/PrintQString.h"
#include "tests/fakes/FakeMessageBox.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgressFakes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

// An old installation "old\c6bn" and a program folder "new" in a temporary folder, a scanned-file
// list the test fills, two processed lists and a core wired to them at edition 2.
class FileCoreFixture : public ::testing::Test {
protected:
    FileCoreFixture();
    ~FileCoreFixture() override;

    // Writes a file below the old installation, with its last-write time, and lists it as the scan would.
    QString addOldFile(const QString& relative, const QByteArray& bytes = "old",
                       const QDateTime& time = baseTime());
    // Writes a file below the program folder.
    QString addNewFile(const QString& relative, const QByteArray& bytes = "new",
                       const QDateTime& time = baseTime());
    // The registered entry of the path in a processed list; null when it has none.
    static cSubItemPtr registered(const cGroupItems& list, const QString& path);
    static QDateTime baseTime() { return QDateTime(QDate(2020, 5, 1), QTime(10, 0, 0)); }

    TempDir temp_;
    LogCapture log_{temp_.windows()};
    std::shared_ptr<FakeMessageBox> box_ = FakeMessageBox::install();
    QString oldFolder_;  // without a trailing backslash, as the folder dialog gives it
    QString newFolder_;
    cGroupItemsPtr scanned_ = std::make_shared<cGroupItems>();
    cGroupItemsPtr processedSource_ = std::make_shared<cGroupItems>();
    cGroupItemsPtr processedTarget_ = std::make_shared<cGroupItems>();
    std::shared_ptr<FakeCaptionPanel> captions_ = std::make_shared<FakeCaptionPanel>();
    std::shared_ptr<FakeCaptionPanel> details_ = std::make_shared<FakeCaptionPanel>();
    std::shared_ptr<FakeFloodPanel> bar_ = std::make_shared<FakeFloodPanel>();
    std::shared_ptr<cProcessProgress> progress_ = std::make_shared<cProcessProgress>([] {});
    cZelkFileConvertCore core_;
};
