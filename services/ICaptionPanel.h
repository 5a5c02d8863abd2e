#pragma once

#include <QString>

// A panel of the progress window that shows a caption.
class ICaptionPanel {
public:
    virtual ~ICaptionPanel() = default;
    virtual void setCaption(const QString& caption) = 0;
    // An RGB value (255 is pure red) or a system colour reference (0x80000008 the window text).
    virtual void setForeColor(quint32 color) = 0;
};
