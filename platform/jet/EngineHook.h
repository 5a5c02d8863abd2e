#pragma once

#include <QString>

namespace jet {

// Test seam for fault injection: a function the engine calls at each row it writes and just before
// each commit, with the database's Windows-form path. Null (and never called) in the program.
// A hook that raises stands for a failed write: at WritingRow nothing of the row or statement is
// written; at Committing or TimerCommitting (the batch the timer commits) the batch is lost.
enum class EngineEvent { RowWritten, Committing, WritingRow, TimerCommitting };
using EngineHook = void (*)(EngineEvent event, const QString& path);

void setEngineHook(EngineHook hook);
EngineHook engineHook();

}  // namespace jet
