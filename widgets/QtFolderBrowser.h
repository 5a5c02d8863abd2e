#pragma once

#include "services/IFolderBrowser.h"

// The folder dialog on screen: folders only, OK enabled while the selection is a folder that can be
// confirmed (a path longer than two characters).
class QtFolderBrowser : public IFolderBrowser {
public:
    std::optional<Choice> browse(const Request& request) override;
};
