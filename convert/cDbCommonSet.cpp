#include "convert/cDbCommonSet.h"

#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"

// A close that loses what was written must end the run as an error, so it is recorded here like
// every other failure of the set.
bool cDbCommonSet::CloseDb() {
    try {
        set_.CloseDb();
        return true;
    } catch (const vb::VbError& error) {
        ReportError(QStringLiteral("[cDbCommon.CloseDb]"), error);
        return false;
    }
}
