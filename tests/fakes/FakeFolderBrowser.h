#pragma once

#include "services/IFolderBrowser.h"

#include <QStringList>

// Picks the folders it is given, one per call, each named by its last part as the real dialog names
// it, and cancels when it has none left. Keeps the last request whole and records each as
// "title|caption|start folder".
class FakeFolderBrowser : public IFolderBrowser {
public:
    std::optional<Choice> browse(const Request& request) override {
        last = request;
        shown << request.title + "|" + request.caption + "|" + request.startFolder;
        if (picks.isEmpty()) return std::nullopt;
        const QString folder = picks.takeFirst();
        return Choice{folder, folder.section(QLatin1Char('\\'), -1, -1, QString::SectionSkipEmpty)};
    }

    QStringList picks;
    QStringList shown;
    Request last;
};
