/*
 * Checks the mapping from folder ids to paths in Windows form, with the user's folders redirected
 * into a temporary home so that the results do not depend on the account running the test. The
 * redirection changes the environment of the whole process, so the guard has to be built before
 * the first lookup and live past the last.
 */
#include "platform/win/KnownFolders.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Points the user's folders into a temporary home for one test.
class TemporaryHome {
public:
    explicit TemporaryHome(const QString& home) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved_.append({name, qgetenv(name)});
        qputenv("HOME", home.toUtf8());
        // Without the XDG variables the config and data folders fall back to .config and
        // .local/share below HOME, as the AppData and LocalAppData rows expect.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    ~TemporaryHome() {
        for (const auto& [name, value] : saved_) {
            // A null array means the variable was not set before, so it is removed again rather
            // than left behind empty.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    QList<std::pair<const char*, QByteArray>> saved_;
};

TEST(SpecialFolder, UserFoldersComeFromTheHomeInWindowsForm) {
    TempDir home;
    TemporaryHome guard(home.native());
    const QString root = home.windows();  // ends in a backslash
    struct Case {
        int id;
        QString expected;
    };
    const Case cases[] = {
        {win::ProgramFiles, QStringLiteral("Z:\\opt")},
        {win::Desktop, root + QStringLiteral("Desktop")},
        {win::DesktopDirectory, root + QStringLiteral("Desktop")},
        {win::Personal, root + QStringLiteral("Documents")},
        {win::AppData, root + QStringLiteral(".config")},
        {win::LocalAppData, root + QStringLiteral(".local\\share")},
        {win::Profile, root.chopped(1)},
        {0x24, QString()},  // the Windows folder has no counterpart
        {-1, QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(win::specialFolderPath(c.id), c.expected) << c.id;
}

}  // namespace
