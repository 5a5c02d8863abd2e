#include "convert/cDbCommonSet.h"

#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"

// A close that loses what was written must end the run as an error. The set records its own
// failures; anything else it raises is recorded here.
bool cDbCommonSet::CloseDb() {
    try {
        return set_.CloseDb();
    } catch (const vb::VbError& error) {
        ReportError(QStringLiteral("[cDbCommon.CloseDb]"), error);
        return false;
    }
}
