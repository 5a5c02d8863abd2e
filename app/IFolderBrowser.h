#pragma once

#include <QString>

class QWidget;

// The folder-browse dialog as the wizard uses it.
class IFolderBrowser {
public:
    virtual ~IFolderBrowser() = default;
    // Shows the dialog over the owner, starting at folderPath (Windows form). True when the user picked
    // a folder, which is then in folderPath; false when cancelled, folderPath unchanged.
    virtual bool browse(QWidget* owner, const QString& title, const QString& caption,
                        QString& folderPath) = 0;
};
