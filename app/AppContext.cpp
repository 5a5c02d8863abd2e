#include "app/AppContext.h"

#include "app/IInstanceGuard.h"
#include "app/LockInstanceGuard.h"
#include "app/QtFolderBrowser.h"
#include "app/mUtilities.h"
#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/mShlwVB.h"

#include <QCoreApplication>

namespace {

AppContext* installed = nullptr;

QString machineProgramFolder() {
    try {
        return RemoveBackslash(fs::toWindows(QCoreApplication::applicationDirPath()));
    } catch (const vb::VbError&) {
        return QString();
    }
}

}  // namespace

AppContext::AppContext()
    : programFolder(machineProgramFolder()),
      programName(FindFileName(QCoreApplication::applicationFilePath().split(u'/').last())),
      freeSpace(fs::freeSpace),
      wait([](float seconds) { mUtilities::Wait(seconds); }),
      folderBrowser(std::make_shared<QtFolderBrowser>()) {
    const QString folder = programFolder;
    instanceGuard = [folder] { return std::make_unique<LockInstanceGuard>(folder); };
}

AppContext::~AppContext() = default;

AppContext& AppContext::current() {
    if (installed) return *installed;
    static AppContext machine;
    return machine;
}

void AppContext::setCurrent(AppContext* context) {
    installed = context;
}
