#pragma once

#include "app/IFolderBrowser.h"

// The folder dialog on screen.
class QtFolderBrowser : public IFolderBrowser {
public:
    bool browse(QWidget* owner, const QString& title, const QString& caption, QString& folderPath) override;
};
