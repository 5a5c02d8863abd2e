#pragma once

#include <QString>

namespace fs {

// Windows wildcard match of a whole file name without regard to case: "*" any run, "?" one
// character. As on Windows, a pattern ending in ".*" also matches the name without extension
// ("123pa.*" matches "123pa") and "*.*" matches every name.
bool wildcardMatch(const QString& pattern, const QString& name);

}  // namespace fs
