// Column layouts of the lists.
#include "fileconv/cZelkFileConvertCore.h"

ProcedureResult cZelkFileConvertCore::DoSysCol() {
    return notBuilt(QStringLiteral("DoSysCol"));
}
