#pragma once

// What the command line asks of the start procedure.
struct StartupPlan {
    enum class Action {
        Start,              // go on: updater hand-off, instance test, first window
        ShowUsage,          // "-help": the usage box, then end
        ShowUpdateCommand,  // "-upcmd9471": the updater's switches in a box, then end
    };
    Action action = Action::Start;
    bool debug = false;
    bool option = false;
    bool test = false;
    // The updater restarted the program ("succeed-update." or "unidentified-update.").
    bool restarted = false;
};
