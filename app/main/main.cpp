#include "app/QtTranslation.h"
#include "app/console/fConvertTest.h"
#include "app/fConvertWizardEx.h"
#include "app/mCommon.h"
#include "compose/ProgramCores.h"
#include "platform/vb/Clock.h"
#include "widgets/QtMessageBox.h"

#include <QApplication>

namespace {

// The first window, or nothing when it refused to start (it has told why).
template <typename Window>
QWidget* startedWindow(Window* window) {
    if (!window->refusedAtStart()) return window;
    delete window;
    return nullptr;
}

}  // namespace

// The converter's entry: the start procedure decides, then the first window runs the program.
int main(int argc, char** argv) {
    vb::keepLocalZone();
    InstallProgramCores();
    QtMessageBox::install();
    QApplication app(argc, argv);
    // No display name: the platform would add it to every window title.
    QtTranslation::installJapanese();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // The original received one argument text split at single blanks; rebuild it so that the
    // tokens are the same whether the caller quoted its arguments or not.
    const QStringList tokens = mCommon::SplitArguments(arguments.join(u' '));
    QWidget* first = nullptr;
    switch (mCommon::Main(tokens)) {
        case mCommon::StartResult::ShowWizard:
            first = startedWindow(new fConvertWizardEx());
            break;
        case mCommon::StartResult::ShowConsole:
            first = startedWindow(new fConvertTest());
            break;
        default:
            break;
    }
    if (!first) return 0;
    first->setAttribute(Qt::WA_DeleteOnClose);
    first->show();
    return app.exec();
}
