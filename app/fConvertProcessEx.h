#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class cProcessProgress;

class IAbortable;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The modeless window that shows a run's progress. Its panels and timer are lent to the progress
// reporter; the window only turns the user's wish to stop into its owner's Abort. Parentless and
// transient to its owner, so that the owner may disable itself for the run without freezing the
// abort button.
class fConvertProcessEx : public QWidget {
    Q_OBJECT
public:
    // A progress reporter bound to this window's panels and timer, as every run binds it.
    std::shared_ptr<cProcessProgress> BindReporter();
    fConvertProcessEx();

    // Remembers the owner, clears the aborting flag and shows the window centred over the owner window.
    void ShowProgress(QWidget* ownerWindow, IAbortable* owner);

    QLabel* pnlPrimaryMessage() const { return pnlPrimaryMessage_; }
    QProgressBar* pnlPrimaryProgress() const { return pnlPrimaryProgress_; }
    QLabel* pnlSecondaryMessage() const { return pnlSecondaryMessage_; }
    QProgressBar* pnlSecondaryProgress() const { return pnlSecondaryProgress_; }
    QLabel* pnlSecondaryDescription() const { return pnlSecondaryDescription_; }
    QLabel* pnlProcessTimer() const { return pnlProcessTimer_; }
    QTimer* IntervalTimer() const { return intervalTimer_; }
    bool isAborting() const { return aborting_; }
    // Closes the window without a question, as the program does after a run.
    void Unload();
    // A run's end, the same in every window that runs one: the reporter let go, this window hidden and
    // closed, and the owner enabled and in front again with the normal cursor.
    static void EndRun(QWidget& owner, QPointer<fConvertProcessEx>& window,
                       std::shared_ptr<cProcessProgress>& progress);

protected:
    // Every close but Unload comes from the user (close box, system menu): it asks instead of closing.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdAbort_Click();

    QLabel* pnlPrimaryMessage_;
    QProgressBar* pnlPrimaryProgress_;
    QPushButton* cmdAbort_;
    QLabel* pnlSecondaryMessage_;
    QProgressBar* pnlSecondaryProgress_;
    QLabel* pnlSecondaryDescription_;
    QLabel* pnlProcessTimer_;
    QTimer* intervalTimer_;
    IAbortable* owner_ = nullptr;
    bool aborting_ = false;
    bool unloading_ = false;
};
