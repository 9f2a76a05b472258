#pragma once
// Qt's own texts in Russian, as the rest of the program: the standard buttons,
// the file dialogs and the cell editor's context menu.

class QCoreApplication;

// Installs Qt's Russian translations from the folder Qt was installed with;
// false when they are not there (Debian's qt6-translations-l10n), and Qt's
// own texts stay in English.
bool InstallQtTranslations(QCoreApplication& application);
