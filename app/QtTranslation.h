#pragma once

// Qt's own texts (standard buttons, the folder chooser) in Japanese, from Qt's translation as the
// system installs it. Nothing of Qt's is translated by hand.
namespace QtTranslation {

// Loads "qtbase_ja" into the running application once; false when the system has no such file,
// and Qt's texts then stay English.
bool installJapanese();

}  // namespace QtTranslation
