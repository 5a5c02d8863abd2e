#pragma once

#include "services/IFloodPanel.h"

#include <QPointer>
#include <QProgressBar>

// A fill-bar panel over a progress bar; writes after the bar is gone go nowhere.
class FloodPanel : public IFloodPanel {
public:
    // When a new fill reaches the screen. A bar repaints itself at once on every visible change; a
    // bar moved at each table or page of a run waits for the next event pass, as a text panel does,
    // and is painted there together with everything else that changed.
    enum class Paint { AtOnce, AtNextPass };

    explicit FloodPanel(QProgressBar* bar, Paint paint = Paint::AtOnce) : bar_(bar), paint_(paint) {}
    void setFloodPercent(double percent) override;

private:
    QPointer<QProgressBar> bar_;
    Paint paint_;
};
