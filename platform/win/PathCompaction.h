#pragma once

#include <QString>

namespace win {

// Shortens a path to at most maxBytes bytes of CP932 text (the buffer of the platform function less its
// terminating NUL), as the platform does: a text that fits is returned whole; otherwise the last
// component stays and inner components give way to "...", keeping as many leading components as fit
// ("C:\a\b\...\file.txt", or "...\file.txt"); a last component that does not fit is cut and ends in
// "...". A text without "\" is one name. A double-byte character is never split.
QString PathCompactPathEx(const QString& path, int maxBytes);

}  // namespace win
