// CSV output presets.
#include "fileconv/cZelkFileConvertCore.h"

ProcedureResult cZelkFileConvertCore::DoCsvOutput(const QString& path) {
    (void)path;
    return notBuilt(QStringLiteral("DoCsvOutput"));
}
