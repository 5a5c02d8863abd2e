/*
 * Presents a VbError to the user in two ways. Both ReportError overloads go through report, which
 * appends to the result text, logs a warning and then stores the label in one shared string that
 * stays until the next report or ForgetReportedLabel. ShowErrorBox stands apart: it only shows a
 * box and leaves that label alone.
 */
#include "services/ErrorReport.h"

#include "platform/fs/DisplayPath.h"
#include "platform/vb/VbError.h"
#include "services/IMessageBox.h"
#include "services/MessageBoxService.h"
#include "services/ResultLines.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"

namespace {

QString& lastLabel() {
    static QString label;
    return label;
}

// The description beside its heading when it fits there, else below it in short lines, where a
// path it names is cut only in its native form.
QString descriptionLines(const QString& description) {
    const QString heading = QStringLiteral("【Err.Description】");
    // The heading counts towards the width, so a description that would fit by itself can still
    // move below.
    if (ResultLines::Fits(heading + description)) return heading + description;
    return heading + QStringLiteral("\r\n") +
           ResultLines::Fold(fs::displayText(description), QStringLiteral("  ")).join(QStringLiteral("\r\n"));
}

// named is empty or a suffix such as " (物件番号=12)". It joins the description before the fit test
// and the label in the log, but the remembered label stays bare.
void report(const QString& label, const vb::VbError& error, const QString& named) {
    ResultText().AppendLine(QStringLiteral("【Err.Number】") + QString::number(error.number()) +
                            QStringLiteral("\r\n") + descriptionLines(error.description() + named));
    Logger().WarnOut(label + named, error);
    lastLabel() = label;
}

}  // namespace

void ReportError(const QString& label, const vb::VbError& error) {
    report(label, error, QString());
}

void ReportError(const QString& label, const vb::VbError& error, const QString& row) {
    report(label, error, QStringLiteral(" (") + row + QLatin1Char(')'));
}

QString LastReportedLabel() {
    return lastLabel();
}

void ForgetReportedLabel() {
    lastLabel().clear();
}

void ShowErrorBox(const vb::VbError& error, const QString& path) {
    QString text = QString::number(error.number()) + QStringLiteral("\r\n") + error.description();
    if (!path.isEmpty()) text += QStringLiteral("\r\n") + fs::displayPath(path);
    MessageBoxService().Show(text, IMessageBox::vbCritical | IMessageBox::vbOKOnly);
}
