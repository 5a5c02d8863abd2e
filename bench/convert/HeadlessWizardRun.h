#pragma once

#include "bench/convert/ConversionMeasure.h"

#include <QString>

// One whole conversion as the user runs it, offscreen: the wizard with the live profile chooses the
// old folder (the scan), logs in, keeps every category and runs OpenDb, Check, Backup, Convert,
// CloseDb and Compact with its progress window bound as always. Message boxes are answered with
// their first button, the folder dialog picks the old folder and the wizard's pauses between
// operations are not waited for. Needs a QApplication.
class HeadlessWizardRun {
public:
    // Folders are native; the converter is taken to live in the new installation, as it ships.
    static ConversionMeasure run(const QString& oldFolder, const QString& newFolder);
};
