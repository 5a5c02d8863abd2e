#pragma once

#include "app/IAbortable.h"
#include "services/cGroupItems.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class cFolderDialog;
class cProcessProgress;
class fConvertProcessEx;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The converter's main window: six pages from the start page through the old installation's folder,
// the login, the options and the summary to the run and its result. It reaches the conversion only
// through Converter and UserLogin, which it sets up when it loads and releases when it goes.
class fConvertWizardEx : public QWidget, public IAbortable {
    Q_OBJECT
public:
    // Incomplete: the run ended without an error, but something selected was not converted (a key
    // without its procedure, a file the scan could not list).
    enum ResultState { Done = 0, Interrupted = 1, Error = 2, Incomplete = 3 };
    static constexpr int kPageCount = 6;

    fConvertWizardEx();
    ~fConvertWizardEx() override;

    // Asked by the progress window once the user confirmed the stop.
    void Abort() override;

    // conv.ini could not serve when the window loaded (told in a box): the program ends unshown.
    bool refusedAtStart() const { return refusedAtStart_; }
    int activePage() const { return activePage_; }
    int resultState() const { return resultState_; }
    const cGroupItemsPtr& scannedFiles() const { return scannedFiles_; }
    // What the last complete scan left out, one line per entry.
    const QStringList& scanSkipped() const { return scanSkipped_; }

    // A deep copy of names and sizes; without a source the target is left as it is.
    static void CopyFileGroups(const cGroupItemsPtr& source, cGroupItemsPtr& target);
    // The four-character selection of the ticked categories.
    QString selection() const;
    // The summary page's text for the current options.
    QString summaryText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    QWidget* buildStartPage();
    QWidget* buildFolderPage();
    QWidget* buildLoginPage();
    QWidget* buildOptionsPage();
    QWidget* buildSummaryPage();
    QWidget* buildResultPage();
    QLabel* addDescription(QWidget* page, int index, int height);
    void load();
    bool checkSettings();
    void unload();

    void activatePage(int page);
    void setUpButtons(int page);
    void setUpFolderPage();
    void setUpResultPage();
    void focusPage(int page);
    bool leavePage(int page);
    bool leaveFolderPage();
    bool leaveLoginPage();
    bool leaveSummaryPage();
    int nextPage(int page) const;
    int previousPage(int page) const;

    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdCancel_Click();
    void cmdOldFolder_Click();
    void chooseOldFolder();
    void cmdOutLog_Click();
    void openForUser(const QString& path);
    void chkAllConversion_Click();
    void chkConversion_Click(int index);
    void setCategory(int index, bool ticked);
    void loginTextChanged(QLineEdit* box);

    // The chosen folder, kept in Windows form; the page shows it natively.
    void showOldFolder(const QString& folder);
    bool CheckSourceFolder(const QString& folder, const QString& databasePath);
    bool CheckDatabaseSeries(const QString& databasePath, const QString& password, qint32 edition);
    void ShowSpaceInfo(const cGroupItemsPtr& list, qint64& freeSpace, qint64& neededSpace);
    bool CheckFreeSpace(const cGroupItemsPtr& list);
    bool CheckLogin();
    bool IsFirstConversion() const;
    void PrepareOptions();
    void setOptionsLayout(bool full);
    bool CheckWritable();
    bool RunConversion();
    bool runOperations();
    QString runFailure();
    void reportScanSkipped() const;
    void bindProgress();
    void endRun();
    void bringToFront();

    int box(const QString& prompt, int style = 0);

    // Window and pages.
    QWidget* picture1_;
    QLabel* picture2_;
    QStackedWidget* tabs_;
    QPushButton* cmdPrevious_;
    QPushButton* cmdNext_;
    QPushButton* cmdCancel_;
    std::array<QLabel*, 7> pnlDescription_{};  // index 1 unused
    // Folder page.
    QLabel* picFolder_;
    QLabel* labOldFolder_;
    QLineEdit* txtOldFolder_;
    QPushButton* cmdOldFolder_;
    QLabel* labFilesCount1_;
    QLabel* labNeedSpace1_;
    QLabel* labFreeSpace1_;
    QLabel* labSkipped0_;
    QLabel* labSkipped1_;
    // Login page.
    QLineEdit* txtLogin_;
    QLineEdit* txtPassword_;
    // Options page.
    QCheckBox* chkAllConversion_;
    QCheckBox* chkOverrides_;
    QFrame* frame_;
    std::array<QCheckBox*, 4> chkConversion_{};
    std::array<QCheckBox*, 4> chkExclusion_{};
    // Summary and result pages.
    QPlainTextEdit* txtConversionReady_;
    QPlainTextEdit* txtConversionResult_;
    QPushButton* cmdOutLog_;

    int activePage_ = 0;
    qint32 applicationType_ = 0;
    int resultState_ = Done;
    bool optionSync_ = false;
    bool closing_ = false;
    bool unloaded_ = false;
    bool refusedAtStart_ = false;
    bool keepHistory_ = false;  // conv.ini was there and read at the start: the history goes back into it
    QString oldFolder_;         // Windows form of what txtOldFolder shows
    std::unique_ptr<cFolderDialog> folderDialog_;  // its current folder is the folder history
    cGroupItemsPtr scannedFiles_;
    QStringList scanSkipped_;
    std::shared_ptr<cProcessProgress> progress_;
    QPointer<fConvertProcessEx> progressWindow_;
};
