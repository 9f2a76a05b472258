/*
 * Loads Qt's qtbase catalogue for Russian from Qt's translations folder and installs it, reporting
 * whether both steps worked.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations(QCoreApplication& application)
{
    // The program speaks Russian whatever the system's language.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A catalogue that failed to load is dropped at once.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
