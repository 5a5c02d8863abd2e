#pragma once

#include "platform/vb/Pace.h"
#include "services/ICaptionPanel.h"
#include "services/IFloodPanel.h"
#include "services/IIntervalTimer.h"
#include "services/cStopWatch.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Shows a run's progress on panels it is lent: a primary phase (one step per key), a secondary phase
// (one table or folder, with a detail text) and the elapsed time, refreshed by the window's timer.
// Every operation but EndPrimary and SetSecondaryDescription pumps pending window messages first, so
// that the abort button and the timer are served.
// The work reports every row; the panels follow at a human rate. UpdateSecondary and
// SetSecondaryDescription only note what the panels should show; every other operation (the end of a
// step, of a phase, of the run) shows the latest state first, so what stays on screen is exactly what
// was reported last. A row is reported by its text, then its fill: the fill's report shows both once
// the display interval has passed, so that the bar and the text on screen speak of the same row.
class cProcessProgress {
public:
    static constexpr quint32 kWindowTextColor = 0x80000008u;
    static constexpr quint32 kRed = 255;
    using Pump = std::function<void()>;
    // Makes a detail text when it is about to be shown.
    using Describe = std::function<QString()>;

    // The pump defaults to the runtime's rate-limited DoEvents.
    explicit cProcessProgress(Pump pump = {});
    ~cProcessProgress();
    cProcessProgress(const cProcessProgress&) = delete;
    cProcessProgress& operator=(const cProcessProgress&) = delete;

    void bindPrimaryProgress(std::shared_ptr<IFloodPanel> panel) { primaryProgress_ = std::move(panel); }
    void bindPrimaryMessage(std::shared_ptr<ICaptionPanel> panel) { primaryMessage_ = std::move(panel); }
    // Error 6 outside the 16-bit range.
    void setPrimaryMaximum(qint32 maximum);
    qint32 PrimaryMaximum() const { return primaryMaximum_; }
    void bindSecondaryProgress(std::shared_ptr<IFloodPanel> panel);
    void bindSecondaryMessage(std::shared_ptr<ICaptionPanel> panel);
    void bindSecondaryDescription(std::shared_ptr<ICaptionPanel> panel);
    void bindProcessTimer(std::shared_ptr<ICaptionPanel> panel) { processTimer_ = std::move(panel); }
    // Hooks the timer, sets its interval to 1000 milliseconds and enables it.
    void bindIntervalTimer(std::shared_ptr<IIntervalTimer> timer);

    void BeginPrimary(const QString& caption);
    // An empty caption shows the one given to BeginPrimary.
    void SetPrimaryMessage(const QString& caption);
    void StepPrimary();
    void EndPrimary(const QString& caption, quint32 color);
    void BeginSecondary(qint16 percent, const QString& caption);
    // An empty caption shows the one given to BeginSecondary.
    void UpdateSecondary(qint16 percent, const QString& caption);
    // Shows the text compacted to 79 bytes of CP932.
    void SetSecondaryDescription(const QString& text);
    // The same, with a text made only if it is shown: a row loop need not format a text per row.
    void SetSecondaryDescription(Describe describe);
    void EndSecondary();

    // How often row reports reach the panels, in milliseconds of the program clock; 0 shows every one.
    void setDisplayInterval(quint32 milliseconds) { display_.setInterval(milliseconds); }

    // The timer's tick: shows the time since BeginPrimary.
    void OnIntervalTimer();

    // done / total * 100 in double, halves to even; 0 when there is no total.
    static qint16 Percent(qint64 done, qint64 total);

private:
    void pump();
    // A row report: shows the noted state when the display interval has passed.
    void showWhenDue();
    // Shows the noted state of the secondary panels that differs from what they show.
    void showSecondary();
    void showTextAlone();

    Pump pump_;
    std::shared_ptr<IFloodPanel> primaryProgress_;
    std::shared_ptr<ICaptionPanel> primaryMessage_;
    qint16 stepCount_ = 0;
    qint16 primaryMaximum_ = 0;
    std::shared_ptr<IFloodPanel> secondaryProgress_;
    std::shared_ptr<ICaptionPanel> secondaryMessage_;
    std::shared_ptr<ICaptionPanel> secondaryDescription_;
    std::shared_ptr<ICaptionPanel> processTimer_;
    QString primaryCaption_;
    QString secondaryCaption_;
    cStopWatch stopWatch_;
    std::shared_ptr<IIntervalTimer> intervalTimer_;

    // What the secondary panels should show, and what they show, so that a value is sent once.
    std::optional<double> wantedFill_;
    std::optional<QString> wantedCaption_;
    std::optional<QString> wantedDescription_;
    Describe describe_;  // a description not made yet; replaces wantedDescription_ once made
    std::optional<double> shownSecondaryFill_;
    std::optional<QString> shownSecondaryCaption_;
    std::optional<QString> describedText_;
    vb::Pace display_;
};
