#pragma once

#include <QString>

namespace vb {
class VbError;
}

// How a failing procedure reports: two lines in the result text ("【Err.Number】n",
// "【Err.Description】text"), then a warning record under its label carrying the error.
void ReportError(const QString& label, const vb::VbError& error);
