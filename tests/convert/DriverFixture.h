/*
 * Gives driver tests a cConverterCommon whose surroundings they control: fake cores and a fake
 * database set from the convert factory, a clock that stands still, recording panels and a log
 * file. SetUp installs the factory before it makes the driver, then hands the driver its progress,
 * settings and four small files. A test scripts the fakes through journal and setState, runs the
 * driver and reads the outcome from the same objects, the panels or the log. Clock, factory,
 * logger and result text are process-wide, so two fixtures cannot be live at once.
 */
#pragma once

#include "FakeConvertCores.h"
#include "convert/ConvertFactory.h"
#include "convert/cConverterCommon.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "platform/vb/Clock.h"
#include "services/ICaptionPanel.h"
#include "services/IFloodPanel.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"
#include "tests/db/PrintQString.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <memory>
#include <vector>

// A clock that moves only when the test moves it.
class StillClock : public vb::Clock {
public:
    // Makes itself the process-wide clock for as long as it lives, so it has to outlive the code
    // that reads the time through it.
    StillClock() { vb::setClock(this); }
    ~StillClock() override { vb::setClock(nullptr); }
    QDateTime now() const override { return now_; }
    quint32 tickCount() const override { return tick_; }
    // Both readings move by the same amount, so durations taken from ticks and from dates agree:
    // advance(1500) turns 5000 into 6500 and 05:06:07 into 05:06:08.500.
    void advance(quint32 ms) {
        tick_ += ms;
        now_ = now_.addMSecs(ms);
    }

private:
    QDateTime now_ = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    quint32 tick_ = 5000;
};

// Keeps the captions in the order they were set, but only the latest colour.
class RecordingPanel : public ICaptionPanel {
public:
    void setCaption(const QString& caption) override { captions.append(caption); }
    void setForeColor(quint32 c) override { color = c; }
    QStringList captions;
    quint32 color = 0;
};

// Keeps the whole course of the bar, so a test can check the steps on the way and not just the
// last one.
class RecordingBar : public IFloodPanel {
public:
    void setFloodPercent(double percent) override { fills.push_back(percent); }
    std::vector<double> fills;
};

// A driver wired to fake cores and a fake database set, logging at every level into a fresh file.
class DriverFixture : public testing::Test {
protected:
    void SetUp() override {
        journal = std::make_shared<CoreJournal>();
        setState = std::make_shared<FakeDatabaseSet::State>();
        ConvertFactory factory;
        factory.dbCore = [j = journal] { return std::make_unique<FakeDbCore>(j); };
        factory.fileCore = [j = journal] { return std::make_unique<FakeFileCore>(j); };
        factory.databaseSet = [s = setState] { return std::make_unique<FakeDatabaseSet>(s); };
        SetConvertFactory(factory);
        logPath = temp.windows() + "conv.log";
        Logger().setOutputPath(logPath);
        Logger().setOutputLevel(cLogger2::Debug);
        Logger().setAllowOutput(true);
        ResultText().Clear();
        progress = std::make_shared<cProcessProgress>([] {});
        progress->bindPrimaryProgress(bar);
        progress->bindPrimaryMessage(caption);
        // Made after SetConvertFactory, so that the driver gets the fakes whenever it asks the
        // factory.
        driver = std::make_unique<cConverterCommon>();
        driver->setConverterName("cC6VmrConverterEx");
        driver->setProcessProgress(progress);
        driver->setApplicationType(1);
        driver->setConvertEdition(2);
        // The four sizes differ so that a sum tells which files were counted: 1300 for the old
        // pair, 2400 for the new one.
        driver->setOldDatabasePath(databaseFile("old\\db\\C6VmrDB.mdb", 1000));
        driver->setNewDatabasePath(databaseFile("new\\db\\C7VmrDB.mdb", 2000));
        driver->setOldMailDatabasePath(databaseFile("old\\db\\C6VmrMailDB.mdb", 300));
        driver->setNewMailDatabasePath(databaseFile("new\\db\\C7VmrMailDB.mdb", 400));
    }

    // Writes filler bytes of the wanted size, not a real database, which is enough because
    // FakeDatabaseSet opens nothing. The parent folder, cut off at the last backslash, is created
    // first.
    QString databaseFile(const QString& relative, int size) const {
        const QString path = temp.windows() + relative;
        fs::createFolderPath(path.left(path.lastIndexOf('\\')));
        fs::writeFile(path, QByteArray(size, 'x'));
        return path;
    }

    void TearDown() override {
        driver.reset();
        SetConvertFactory(std::nullopt);
        Logger().setAllowOutput(false);
        ResultText().Clear();
    }

    // The messages of the log records written so far, without time and level.
    QStringList records() const {
        QStringList messages;
        // Before the first record there may be no log file, which counts as no messages.
        if (!fs::fileExists(logPath)) return messages;
        for (const QString& line :
             text::decodeCp932(fs::readFile(logPath)).split("\r\n", Qt::SkipEmptyParts)) {
            // Cuts after the first 】, so 【INFO】abc gives abc. A line without the bracket is kept
            // whole, while a further line of a record with a tag of its own loses it too:
            // 【Err.Number】3031 gives 3031.
            const qsizetype tagEnd = line.indexOf(QStringLiteral("】"));
            messages.append(tagEnd < 0 ? line : line.mid(tagEnd + 1));
        }
        return messages;
    }

    // The keys that took a primary step in a stage, from the stage's time records.
    QStringList steppedKeys(const QString& stage) const {
        QStringList keys;
        const QString prefix = stage + ".";
        const QString suffix = QStringLiteral(" の処理時間：");
        // For the stage S, the message "S.log の処理時間：" followed by a time gives the key log. Keys
        // keep the order of the log, and one that was recorded twice appears twice.
        for (const QString& message : records())
            if (message.startsWith(prefix) && message.contains(suffix))
                keys.append(message.mid(prefix.size(), message.indexOf(suffix) - prefix.size()));
        return keys;
    }

    TempDir temp;
    // Declared before progress and driver, so it is in place before they exist and is destroyed
    // after them.
    StillClock clock;
    std::shared_ptr<CoreJournal> journal;
    std::shared_ptr<FakeDatabaseSet::State> setState;
    QString logPath;
    std::shared_ptr<RecordingBar> bar = std::make_shared<RecordingBar>();
    std::shared_ptr<RecordingPanel> caption = std::make_shared<RecordingPanel>();
    std::shared_ptr<cProcessProgress> progress;
    std::unique_ptr<cConverterCommon> driver;
};
