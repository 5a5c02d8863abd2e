#include "services/ErrorReport.h"

#include "platform/vb/VbError.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"

void ReportError(const QString& label, const vb::VbError& error) {
    ResultText().AppendLine(QStringLiteral("【Err.Number】") + QString::number(error.number()) +
                            QStringLiteral("\r\n【Err.Description】") + error.description());
    Logger().WarnOut(label, error);
}
