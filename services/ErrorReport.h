#pragma once

#include <QString>

namespace vb {
class VbError;
}

// How a failing procedure reports: two lines in the result text ("【Err.Number】n",
// "【Err.Description】text"), then a warning record under its label carrying the error.
void ReportError(const QString& label, const vb::VbError& error);
// The same for a failure of one row, named ("物件番号=12") after the description and the label.
void ReportError(const QString& label, const vb::VbError& error, const QString& row);

// The bare error box of the operations that report failure as True: the number, CR LF and the
// description, critical icon, OK only, the program's title.
void ShowErrorBox(const vb::VbError& error);
