#pragma once

#include "services/ICaptionPanel.h"

#include <QLabel>
#include <QPointer>

// A text panel of a window as the progress reporter sees it. The reporter may outlive the window:
// once the label is gone, writes go nowhere.
class CaptionPanel : public ICaptionPanel {
public:
    explicit CaptionPanel(QLabel* label) : label_(label) {}
    void setCaption(const QString& caption) override;
    void setForeColor(quint32 color) override;

    // An RGB value (red in the low byte) or a system colour reference as a colour.
    static QColor colorOf(quint32 color, const QWidget* widget);

private:
    QPointer<QLabel> label_;
};
