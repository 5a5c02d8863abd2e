#pragma once

#include <QString>

namespace jet {

// Test seam for fault injection: a function the engine calls at each row it writes and just before
// each commit, with the database's Windows-form path. Null (and never called) in the program.
enum class EngineEvent { RowWritten, Committing };
using EngineHook = void (*)(EngineEvent event, const QString& path);

void setEngineHook(EngineHook hook);
EngineHook engineHook();

}  // namespace jet
