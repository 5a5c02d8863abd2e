// Dynamic-page server settings and tweet templates.
#include "fileconv/cZelkFileConvertCore.h"

ProcedureResult cZelkFileConvertCore::DoDyn_srv() {
    return notBuilt(QStringLiteral("DoDyn_srv"));
}

ProcedureResult cZelkFileConvertCore::DoTwitter() {
    return notBuilt(QStringLiteral("DoTwitter"));
}
