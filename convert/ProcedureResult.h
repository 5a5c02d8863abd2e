#pragma once

// What a conversion core answers for one key's procedure. Missing: nothing could run it (the driver has
// no core, the console no procedure for the key), so the stage passes the key over without a step; the
// program's cores never answer it. Empty: a value-result procedure gave no value, which counts as a
// failure like False.
enum class ProcedureResult { Missing, True, False, Empty };
