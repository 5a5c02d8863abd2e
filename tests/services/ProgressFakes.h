/*
 * The fakes record what they are sent: each panel keeps its values in order, so a test can check
 * the last value as well as the number of sends. The timer holds its handler until a test calls
 * tick().
 */
#pragma once

#include "services/ICaptionPanel.h"
#include "services/IFloodPanel.h"
#include "services/IIntervalTimer.h"

#include <QStringList>
#include <vector>

class FakeCaptionPanel : public ICaptionPanel {
public:
    void setCaption(const QString& caption) override { captions.append(caption); }
    void setForeColor(quint32 color) override { this->color = color; }
    /* A panel that was sent nothing reads "<never>", which tells it apart from one set to an empty
       text. */
    QString shown() const { return captions.isEmpty() ? QString("<never>") : captions.last(); }

    QStringList captions;
    quint32 color = 0;
};

class FakeFloodPanel : public IFloodPanel {
public:
    void setFloodPercent(double percent) override { fills.push_back(percent); }
    /* -1 lies outside the 0 to 100 range, so it means no fill was sent. */
    double shown() const { return fills.empty() ? -1 : fills.back(); }

    std::vector<double> fills;
};

class FakeIntervalTimer : public IIntervalTimer {
public:
    void setInterval(int milliseconds) override { interval = milliseconds; }
    void setEnabled(bool enabled) override { this->enabled = enabled; }
    void setTickHandler(std::function<void()> handler) override { this->handler = std::move(handler); }
    void tick() {
        if (enabled && handler) handler();
    }

    int interval = 0;
    bool enabled = false;
    std::function<void()> handler;
};
