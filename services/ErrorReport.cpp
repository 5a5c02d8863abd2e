#include "services/ErrorReport.h"

#include "platform/vb/VbError.h"
#include "services/IMessageBox.h"
#include "services/MessageBoxService.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"

namespace {

void report(const QString& label, const vb::VbError& error, const QString& named) {
    ResultText().AppendLine(QStringLiteral("【Err.Number】") + QString::number(error.number()) +
                            QStringLiteral("\r\n【Err.Description】") + error.description() + named);
    Logger().WarnOut(label + named, error);
}

}  // namespace

void ReportError(const QString& label, const vb::VbError& error) {
    report(label, error, QString());
}

void ReportError(const QString& label, const vb::VbError& error, const QString& row) {
    report(label, error, QStringLiteral(" (") + row + QLatin1Char(')'));
}

void ShowErrorBox(const vb::VbError& error) {
    MessageBoxService().Show(QString::number(error.number()) + QStringLiteral("\r\n") + error.description(),
                             IMessageBox::vbCritical | IMessageBox::vbOKOnly);
}
