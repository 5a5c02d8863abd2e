/*
 * Sets a cGridManager up for the layout files of one program folder and user prefix, and has it
 * build the key of a symbol.
 */
#include "layout/GridFileSetup.h"

#include "layout/cGridManager.h"
#include "services/mShlwVB.h"

using namespace Qt::StringLiterals;

const QString GridFileSetup::kFileBase = u"SysGrid.ini"_s;
const QString GridFileSetup::kSectionBase = u"Bukken"_s;

void GridFileSetup::Prepare(cGridManager& manager, const QString& programFolder, const QString& prefix) {
    manager.setGridFileDirectory(AddBackslash(programFolder) + u"System"_s);
    manager.setGridFileBase(kFileBase);
    manager.setUniqueName(prefix);
    manager.SetMasterColumnsForInner();
}

// The prefix is not passed here, so Prepare has to have set it on the manager first.
QString GridFileSetup::Key(cGridManager& manager, const QString& symbol) {
    return manager.BuildKey(symbol, -1, QString());
}
