#pragma once

#include <QString>
#include <functional>
#include <memory>

class IFolderBrowser;
class IInstanceGuard;

// What the windows take from the machine, in one place so that tests run them offscreen with fakes:
// free space, whether a folder takes new files, the pause between run steps, the folder dialog, the
// instance guard and the choice of converter profile. Message boxes, the shell, the clock and the program
// folder have their own seams (MessageBoxService, win::IShell, vb::clock, SetProgramFolder).
class AppContext {
public:
    using FreeSpace = std::function<qint64(const QString& folder)>;
    using FolderTest = std::function<bool(const QString& folder)>;
    using Wait = std::function<void(float seconds)>;
    using GuardFactory = std::function<std::unique_ptr<IInstanceGuard>()>;
    using InitializeSettings = std::function<void(qint32& applicationType)>;

    AppContext();
    ~AppContext();

    // File name of the program without folder and extension.
    QString programName;
    FreeSpace freeSpace;
    // Whether a file can be made in the folder (tests fake a read-only folder, which permission bits
    // cannot make for root).
    FolderTest canCreateIn;
    Wait wait;
    // The folder dialog's browser; none: the dialog on screen.
    std::shared_ptr<IFolderBrowser> folderBrowser;
    GuardFactory instanceGuard;
    // Sets Converter and UserLogin when the wizard loads (mSettings::InitializeSettings).
    InitializeSettings initializeSettings;

    // The context in use: the machine's unless a test has put another in place.
    static AppContext& current();
    // Puts a context in place (not owned); nullptr restores the machine's.
    static void setCurrent(AppContext* context);
};
