/*
 * Decides at start-up what the program does: show a text and end, hand over to the updater, refuse
 * to start, or go on to the console or the wizard. Main parses the tokens into a StartupPlan,
 * turns on the switches it asks for, tries the updater and then takes the instance guard, in that
 * order. The same updater switches are built in two forms, as text for display or a command line
 * and as a list for the actual start. The switches and the guard are kept for the whole process.
 */
#include "app/mCommon.h"

#include "app/AppContext.h"
#include "app/IInstanceGuard.h"
#include "convert/IConverter.h"
#include "convert/mSettings.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "platform/win/IShell.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/ProgramTitle.h"
#include "services/cLogger2.h"
#include "services/mShlwVB.h"

#include <memory>

namespace mCommon {

namespace {

// Main only turns these on, and only for a switch that was given; SetSwitches overwrites all three
// and can turn them off again.
bool debugSwitch = false;
bool optionSwitch = false;
bool testSwitch = false;

// Held until the program ends, so that a later instance is told apart.
std::unique_ptr<IInstanceGuard>& instanceGuard() {
    static std::unique_ptr<IInstanceGuard> guard;
    return guard;
}

const QString kUpdater = QStringLiteral("Autoup.exe");
const QString kDescription = QStringLiteral("@harbel-Velmor(Branchnet賃貸版)Ver.7用コンバートプログラム");
const QString kUpdatePath = QStringLiteral("harbelvelmor/soft/c7/bn");
const QString kSecondInstance = QStringLiteral("２重起動は出来ません。");

using Apply = void (*)(StartupPlan&);

struct Switch {
    const char* token;
    Apply apply;
};

// Tokens must be in lower case, because ParseCommandLine lowers the argument before comparing:
// -DEBUG matches -debug, but an entry with capitals would match nothing. The whole token has to
// match, so the full stop of the last two counts.
const Switch kSwitches[] = {
    {"-debug", [](StartupPlan& p) { p.debug = true; }},
    {"-option", [](StartupPlan& p) { p.option = true; }},
    {"-help", [](StartupPlan& p) { p.action = StartupPlan::Action::ShowUsage; }},
    {"-test9471", [](StartupPlan& p) { p.test = true; }},
    {"-upcmd9471", [](StartupPlan& p) { p.action = StartupPlan::Action::ShowUpdateCommand; }},
    {"succeed-update.", [](StartupPlan& p) { p.restarted = true; }},
    {"unidentified-update.", [](StartupPlan& p) { p.restarted = true; }},
};

QString updaterPath() {
    return AddBackslash(ProgramFolder()) + kUpdater;
}

}  // namespace

bool DebugSwitch() {
    return debugSwitch;
}

bool OptionSwitch() {
    return optionSwitch;
}

bool TestSwitch() {
    return testSwitch;
}

void SetSwitches(bool debug, bool option, bool test) {
    debugSwitch = debug;
    optionSwitch = option;
    testSwitch = test;
}

// An empty text gives an empty list, where split alone would give one empty token. Quotes have no
// meaning here, and two spaces in a row leave an empty token between them, which matches no
// switch.
QStringList SplitArguments(const QString& argumentText) {
    if (argumentText.isEmpty()) return {};
    return argumentText.split(u' ');
}

StartupPlan ParseCommandLine(const QStringList& tokens) {
    StartupPlan plan;
    for (const QString& token : tokens) {
        const QString lower = token.toLower();
        for (const Switch& s : kSwitches) {
            if (lower != QLatin1String(s.token)) continue;
            s.apply(plan);
            break;
        }
        // The first token that asks for a text ends the parsing: -debug -help -option sets debug
        // and the usage action, but not option. Unknown tokens are passed over.
        if (plan.action != StartupPlan::Action::Start) break;
    }
    return plan;
}

// Undoes SplitArguments except for leading spaces: an empty token in the middle gets its separator
// back, one at the start gets none.
QString JoinArguments(const QStringList& tokens) {
    QString joined;
    for (const QString& token : tokens) {
        if (!joined.isEmpty()) joined += u' ';
        joined += token;
    }
    return joined;
}

namespace {

// The quotes belong to the text form only; UpdateArguments builds the list without them. A switch
// changed here has to be changed there too, or the displayed command differs from the one started.
QStringList updateSwitches() {
    return {QStringLiteral("/cm:-c"), QStringLiteral("/ap:\"") + kDescription + u'"',
            QStringLiteral("/ex:") + AppContext::current().programName, QStringLiteral("/us:") + kUpdatePath};
}

}  // namespace

QString GetUpdateCommand() {
    // The leading space lets this follow the quoted updater path directly.
    return u' ' + updateSwitches().join(u' ');
}

QString UpdateCommandBoxText() {
    return updateSwitches().join(QStringLiteral("\r\n"));
}

QString UpdateCommandLine(const QStringList& tokens) {
    QString line = u'"' + updaterPath() + u'"' + GetUpdateCommand();
    const QString joined = JoinArguments(tokens);
    // The program's own arguments travel as one quoted value: -debug and -option become
    // /re:"-debug -option". Without arguments the switch is left out.
    if (!joined.isEmpty()) line += QStringLiteral(" /re:\"") + joined + u'"';
    return line;
}

// Each switch is an element of its own, so a /re: value with spaces stays in one piece without
// quotes.
QStringList UpdateArguments(const QStringList& tokens) {
    QStringList arguments{QStringLiteral("/cm:-c"), QStringLiteral("/ap:") + kDescription,
                          QStringLiteral("/ex:") + AppContext::current().programName,
                          QStringLiteral("/us:") + kUpdatePath};
    const QString joined = JoinArguments(tokens);
    if (!joined.isEmpty()) arguments << QStringLiteral("/re:") + joined;
    return arguments;
}

QString UsageText() {
    return QStringList{QStringLiteral("実行ファイル名 <argument> <argument>"), QString(),
                       QStringLiteral("argument list"),
                       QStringLiteral(" -option : オプション選択を強制的に表示させる"),
                       QStringLiteral(" -debug : 出力するログレベルをデバッグレベルにする")}
        .join(QStringLiteral("\r\n"));
}

// An empty text means the start is not refused, and Main tests just that. A new refusal without a
// case here would therefore let the program start.
QString RefusalText(IInstanceGuard::Refusal refusal) {
    switch (refusal) {
        case IInstanceGuard::Refusal::None:
            break;
        case IInstanceGuard::Refusal::SecondInstance:
            return kSecondInstance;
        case IInstanceGuard::Refusal::InstallationInUse:
            return kSecondInstance + QStringLiteral("\r\nコンバート先 ") + fs::displayPath(ProgramFolder()) +
                   QStringLiteral(
                       " は、別のユーザーまたはログインで起動したコンバートプログラムが使用中です。");
    }
    return QString();
}

// True means the caller must not go on. The label goes into the log line only; the box shows the
// problem alone.
bool RefuseStartForSettings(const IConverter& converter, const QString& loadLabel) {
    const QString problem = converter.SettingsProblem();
    if (problem.isEmpty()) return false;
    Logger().WarnOut(loadLabel + u' ' + problem);
    MessageBoxService().Show(problem, IMessageBox::vbCritical, QStringLiteral("データコンバート"));
    return true;
}

// True only when the updater was started. A missing updater is passed over silently, and a failed
// start or a VbError is shown in a box; in these cases Main carries on with a normal start.
bool RunAutoUpdate(const QStringList& tokens) {
    try {
        const QString updater = updaterPath();
        if (!fs::fileExists(updater)) return false;
        const win::StartResult started =
            win::IShell::current().startDetached(fs::toNative(updater), UpdateArguments(tokens));
        if (started.started) return true;
        MessageBoxService().Show(QString::number(started.number) + QStringLiteral("\r\n") +
                                 started.description);
    } catch (const vb::VbError& error) {
        MessageBoxService().Show(QString::number(error.number()) + QStringLiteral("\r\n") +
                                 error.description());
    }
    return false;
}

StartResult Main(const QStringList& tokens) {
    SetProgramTitle(mSettings::ProgramTitle());  // the title of every box without one of its own
    const StartupPlan plan = ParseCommandLine(tokens);
    switch (plan.action) {
        case StartupPlan::Action::ShowUsage:
            MessageBoxService().Show(UsageText(), IMessageBox::vbInformation);
            return StartResult::Ended;
        case StartupPlan::Action::ShowUpdateCommand:
            MessageBoxService().Show(UpdateCommandBoxText());
            return StartResult::Ended;
        case StartupPlan::Action::Start:
            break;
    }
    if (plan.debug) debugSwitch = true;
    if (plan.option) optionSwitch = true;
    if (plan.test) testSwitch = true;
    // A restarted program skips even the look for the updater, which keeps the two from starting
    // each other in a loop. This comes before the guard is taken, so a program that hands over to
    // the updater ends without having held it.
    if (!plan.restarted && RunAutoUpdate(tokens)) return StartResult::UpdaterStarted;
    // Stored before tryAcquire is called, so that what it acquires outlives Main; a local guard
    // would be destroyed on return.
    instanceGuard() = AppContext::current().instanceGuard();
    const QString refused = RefusalText(instanceGuard()->tryAcquire());
    if (!refused.isEmpty()) {
        MessageBoxService().Show(refused, IMessageBox::vbExclamation);
        return StartResult::SecondInstance;
    }
    // Reads the process-wide switch and not plan.test, so one set earlier through SetSwitches
    // counts as well.
    return testSwitch ? StartResult::ShowConsole : StartResult::ShowWizard;
}

}  // namespace mCommon
