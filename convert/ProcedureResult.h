#pragma once

// What a conversion core answers for one key's procedure. Missing: the core has no procedure for the
// key yet, so the stage passes the key over without a step. Empty: a value-result procedure gave no
// value, which counts as a failure like False.
enum class ProcedureResult { Missing, True, False, Empty };
