#pragma once

class QCoreApplication;

namespace hb362 {

// Makes the toolkit's own texts Simplified Chinese whatever the system's language:
// the button of a message box, the edit menu of a text box, the file dialogs, the
// serial port's and the file system's error texts. Loads Qt's own translation
// catalogs (Debian: qt6-translations-l10n), from Qt's translation folder or else from
// "translations" beside the program. Returns false when Qt's base catalog is missing;
// the toolkit then speaks English and nothing else changes.
bool installChineseToolkitTexts(QCoreApplication& app);

} // namespace hb362
