#pragma once

#include <QString>

namespace vb {
class VbError;
}

// How a failing procedure reports: two lines in the result text ("【Err.Number】n",
// "【Err.Description】text"; a description too long for one line of the result box follows its
// heading in short lines), then a warning record under its label carrying the error.
void ReportError(const QString& label, const vb::VbError& error);
// The same for a failure of one row, named ("物件番号=12") after the description and the label.
void ReportError(const QString& label, const vb::VbError& error, const QString& row);

// The label of the last error reported since ForgetReportedLabel, or empty: the step that failed,
// which may lie inside the procedure that its caller ran.
QString LastReportedLabel();
void ForgetReportedLabel();

// The bare error box of the operations that report failure as True: the number, CR LF and the
// description, critical icon, OK only, the program's title; below them the path it failed on, if given.
void ShowErrorBox(const vb::VbError& error, const QString& path = QString());
