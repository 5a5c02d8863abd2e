#pragma once

#include "app/console/fConvertTest.h"
#include "app/fConvertProcessEx.h"
#include "app/fSearchProcess.h"
#include "convert/ConvertFactory.h"
#include "convert/mSettings.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"
#include "tests/app/AppFixture.h"
#include "tests/app/FakeConverter.h"
#include "tests/convert/FakeConvertCores.h"
#include "tests/fakes/FakeFolderBrowser.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

// A fake profile with key lists of its own (the live profile's lists are tested with the live profile).
class ListedConverter : public FakeConverter {
public:
    QString DatabaseList() const override { return databaseList; }
    QString FolderList() const override { return folderList; }
    QString VersionMark() const override { return QStringLiteral("C7Vmr"); }

    QString databaseList = QStringLiteral("共通定義マスタ,種目マスタ, スケジュール管理,沿線マスタ");
    QString folderList = QStringLiteral("system,agent,icon");
};

// The console over a temporary program folder, a fake folder dialog and, unless a test asks for the
// program's own, fake cores and a fake database set that record what they are asked.
class ConsoleFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        context_.folderBrowser = browser_;
        useFakes();
        // The shipped settings beside the program, as the live profile needs them to start.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VMR_TEST_DATA "/../../resources/conv.ini"),
                                programDir_.nativeFile("conv.ini")));
    }

    void TearDown() override {
        console_.reset();
        Converter.reset();
        SetConvertFactory(std::nullopt);
        AppFixture::TearDown();
    }

    void useFakes() {
        ConvertFactory factory;
        factory.dbCore = [this] { return std::make_unique<FakeDbCore>(journal_); };
        factory.fileCore = [this] { return std::make_unique<FakeFileCore>(journal_); };
        factory.databaseSet = [this] { return std::make_unique<FakeDatabaseSet>(set_); };
        SetConvertFactory(factory);
    }

    // The live profile unless the test gives a maker.
    fConvertTest& open(fConvertTest::ProfileMaker maker = {}) {
        console_ = std::make_unique<fConvertTest>(std::move(maker));
        console_->show();
        return *console_;
    }
    fConvertTest& openListed() {
        return open([this] { return profile_; });
    }

    template <class T = QWidget>
    T* control(const char* name) const {
        T* found = console_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* menu(const char* name) const { return control<QAction>(name); }
    void choose(const char* name) { menu(name)->trigger(); }

    // The key list on display as "key" or "-key" for an unticked one.
    QStringList shownKeys() const {
        QStringList keys;
        auto* list = control<QListWidget>("ListView2");
        for (int row = 0; row < list->count(); ++row)
            keys << (list->item(row)->checkState() == Qt::Checked ? "" : "-") + list->item(row)->text();
        return keys;
    }
    void tickOnly(const QStringList& keys) {
        auto* list = control<QListWidget>("ListView2");
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(keys.contains(list->item(row)->text()) ? Qt::Checked
                                                                                  : Qt::Unchecked);
    }

    QStringList treeTexts() const {
        QStringList texts;
        auto* tree = control<QTreeWidget>("TreeView1");
        for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
        return texts;
    }
    void clickNode(int index) {
        auto* tree = control<QTreeWidget>("TreeView1");
        emit tree->itemClicked(tree->topLevelItem(index), 0);
    }
    // The rows of the file list, columns joined by "|".
    QStringList fileRows() const {
        QStringList rows;
        auto* list = control<QTreeWidget>("ListView1");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            rows << row->text(0) + "|" + row->text(1) + "|" + row->text(2);
        }
        return rows;
    }
    QString resultBox() const { return control<QPlainTextEdit>("Text1")->toPlainText(); }

    // Browses to the folder and scans it.
    void scan(const QString& folder) {
        browser_->picks = {folder};
        choose("mnuFileOpen");
    }
    // Runs `action` on the first visible top-level window of type W at the next pump.
    template <class W>
    static void whenShown(std::function<void(W*)> action) {
        QTimer::singleShot(0, [action] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<W*>(w); window && window->isVisible()) return action(window);
        });
    }
    static fConvertProcessEx* progressWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<fConvertProcessEx*>(w); p && p->isVisible()) return p;
        return nullptr;
    }
    QString logText() const {
        QFile file(fs::toNative(ProgramFolder()) + "/conv" + QDate::currentDate().toString("yyyyMMdd") +
                   ".log");
        if (!file.open(QIODevice::ReadOnly)) return {};
        return text::decodeCp932(file.readAll());
    }

    std::shared_ptr<CoreJournal> journal_ = std::make_shared<CoreJournal>();
    std::shared_ptr<FakeDatabaseSet::State> set_ = std::make_shared<FakeDatabaseSet::State>();
    std::shared_ptr<ListedConverter> profile_ = std::make_shared<ListedConverter>();
    std::shared_ptr<FakeFolderBrowser> browser_ = std::make_shared<FakeFolderBrowser>();
    std::unique_ptr<fConvertTest> console_;
};
