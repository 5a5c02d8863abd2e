#include "app/QtTranslation.h"
#include "app/console/fConvertTest.h"
#include "app/fConvertWizardEx.h"
#include "app/mCommon.h"
#include "compose/ProgramCores.h"
#include "platform/vb/Clock.h"
#include "widgets/QtMessageBox.h"

#include <QApplication>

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
        case mCommon::StartResult::ShowWizard: {
            auto* wizard = new fConvertWizardEx();
            if (wizard->refusedAtStart()) {
                delete wizard;
                return 0;
            }
            first = wizard;
            break;
        }
        case mCommon::StartResult::ShowConsole: {
            auto* console = new fConvertTest();
            if (console->refusedAtStart()) {
                delete console;
                return 0;
            }
            first = console;
            break;
        }
        default:
            return 0;
    }
    first->setAttribute(Qt::WA_DeleteOnClose);
    first->show();
    return app.exec();
}
