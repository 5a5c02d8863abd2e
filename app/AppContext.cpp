/*
 * Fills the seams with the machine's own functions, leaving the folder browser null, and hands out
 * either the context put in place or one built on demand.
 */
#include "app/AppContext.h"

#include "app/IInstanceGuard.h"
#include "app/LockInstanceGuard.h"
#include "app/mUtilities.h"
#include "convert/mSettings.h"
#include "platform/fs/FileSystem.h"
#include "services/ProgramFolder.h"
#include "services/mShlwVB.h"

#include <QCoreApplication>

namespace {

AppContext* installed = nullptr;

}  // namespace

AppContext::AppContext()
    : programName(FindFileName(QCoreApplication::applicationFilePath().split(u'/').last())),
      freeSpace(fs::freeSpace),
      canCreateIn(fs::canCreateIn),
      wait([](float seconds) { mUtilities::Wait(seconds); }),
      instanceGuard([] { return std::make_unique<LockInstanceGuard>(ProgramFolder()); }),
      initializeSettings(mSettings::InitializeSettings) {}

AppContext::~AppContext() = default;

AppContext& AppContext::current() {
    if (installed) return *installed;
    // Built on the first call that finds nothing installed. The constructor reads the
    // application's file path, so a QCoreApplication must exist by then.
    static AppContext machine;
    return machine;
}

void AppContext::setCurrent(AppContext* context) {
    installed = context;
}
