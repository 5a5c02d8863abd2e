#pragma once

#include "app/IInstanceGuard.h"
#include "app/StartupPlan.h"

#include <QString>
#include <QStringList>

class IConverter;

// The program's start: command line, updater hand-off, single instance and the first window.
namespace mCommon {

// Process-wide switches, false at start, set by Main and never reset.
bool DebugSwitch();
bool OptionSwitch();
bool TestSwitch();
// Sets the three switches as Main does (tests set up a start this way).
void SetSwitches(bool debug, bool option, bool test);

// The argument text split at every single blank: two blanks give an empty token between them; an
// empty text gives no token.
QStringList SplitArguments(const QString& argumentText);
// The switches of the tokens, walked in order; "-help" and "-upcmd9471" end the walk.
StartupPlan ParseCommandLine(const QStringList& tokens);
// The received tokens joined by single blanks, leading empty tokens vanishing.
QString JoinArguments(const QStringList& tokens);
// The updater's switches as one text (begins with a blank).
QString GetUpdateCommand();
// The same switches as the "-upcmd9471" box shows them: one to a line, so that none is broken.
QString UpdateCommandBoxText();
// The updater's full command line as text, quoted as the shell would be given it.
QString UpdateCommandLine(const QStringList& tokens);
// The updater's arguments as handed to it, one switch each, no shell quoting.
QStringList UpdateArguments(const QStringList& tokens);
// The usage box's text.
QString UsageText();

// Starts the updater when it is in the program folder. True when it was started (the program then
// ends); false without an updater or after a start failure, which it has reported in a box.
bool RunAutoUpdate(const QStringList& tokens);

// The start-up box for a refused instance; the empty text for none.
QString RefusalText(IInstanceGuard::Refusal refusal);

// The settings every run needs (conv.ini and the database passwords in it), checked as the first window
// loads: a problem is told in a critical box and a warning record under the window's load label, and
// the program then ends. True when the start is refused.
bool RefuseStartForSettings(const IConverter& converter, const QString& loadLabel);

// What Main left the program to do.
enum class StartResult { Ended, UpdaterStarted, SecondInstance, ShowWizard, ShowConsole };
StartResult Main(const QStringList& tokens);

}  // namespace mCommon
