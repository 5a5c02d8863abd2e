#pragma once

#include "services/IFolderBrowser.h"

#include <QStringList>

// Picks the folders it is given, one per call, and cancels when it has none left; records each
// request as "title|caption|start folder".
class FakeFolderBrowser : public IFolderBrowser {
public:
    std::optional<Choice> browse(const Request& request) override {
        shown << request.title + "|" + request.caption + "|" + request.startFolder;
        if (picks.isEmpty()) return std::nullopt;
        return Choice{picks.takeFirst(), QString()};
    }

    QStringList picks;
    QStringList shown;
};
