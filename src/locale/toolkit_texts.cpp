/*
 * Makes Qt's own texts Chinese by installing its Simplified Chinese catalogs for the base toolkit
 * and the serial port. Each catalog is looked for in Qt's translation folder first, then in the
 * folder beside the program.
 */
#include "toolkit_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace hb362 {

namespace {

bool installCatalog(QCoreApplication& app, const QString& name) {
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(&app);
        // When loading or installing fails, the translator is freed and the next folder is tried;
        // the first success ends the search.
        if (translator->load(name, folder) && app.installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

} // namespace

bool installChineseToolkitTexts(QCoreApplication& app) {
    // Dates and numbers that Qt formats by locale follow the texts.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const bool base = installCatalog(app, QStringLiteral("qtbase_zh_CN"));
    // Its result is ignored: only the base catalog decides the return value.
    installCatalog(app, QStringLiteral("qtserialport_zh_CN"));
    return base;
}

} // namespace hb362
