#pragma once

#include "services/IFloodPanel.h"

#include <QPointer>
#include <QProgressBar>

// A fill-bar panel over a progress bar; writes after the bar is gone go nowhere.
class FloodPanel : public IFloodPanel {
public:
    explicit FloodPanel(QProgressBar* bar) : bar_(bar) {}
    void setFloodPercent(double percent) override;

private:
    QPointer<QProgressBar> bar_;
};
