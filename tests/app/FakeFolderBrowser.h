#pragma once

#include "app/IFolderBrowser.h"

#include <QStringList>

// Picks the folders it is given, one per call, and cancels when it has none left.
class FakeFolderBrowser : public IFolderBrowser {
public:
    bool browse(QWidget*, const QString& title, const QString& caption, QString& folderPath) override {
        shown << title + "|" + caption + "|" + folderPath;
        if (picks.isEmpty()) return false;
        folderPath = picks.takeFirst();
        return true;
    }

    QStringList picks;
    QStringList shown;
};
