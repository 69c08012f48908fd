/*
 * Chooses and installs the language of the program's texts. The system locale or a --lang word
 * picks Chinese or English. Chinese also installs Qt's own texts along with the built-in
 * catalogue.
 */
#include "language.h"

#include "locale/toolkit_texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace hb362::cli {

Language systemLanguage() {
    const QStringList languages = QLocale::system().uiLanguages();
    // When no interface languages are listed, the system locale itself decides.
    const QLocale first = languages.isEmpty() ? QLocale::system() : QLocale(languages.first());
    return first.language() == QLocale::Chinese ? Language::Chinese : Language::English;
}

std::optional<Language> languageNamed(const QString& word) {
    if (word == u"zh")
        return Language::Chinese;
    if (word == u"en")
        return Language::English;
    return std::nullopt;
}

std::optional<QString> languageWordGiven(const QStringList& arguments) {
    std::optional<QString> word;
    // Scanning continues past the first --lang, so the last one wins; a --lang with nothing after
    // it is ignored.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == u"--")
            break;
        if (arg == u"--lang" && i + 1 < arguments.size())
            word = arguments[++i];
        else if (arg.startsWith(u"--lang="))
            word = arg.mid(7);
    }
    return word;
}

bool useLanguage(QCoreApplication& app, Language language) {
    if (language != Language::Chinese)
        return true;
    installChineseToolkitTexts(app);
    auto* catalogue = new QTranslator(&app);
    if (catalogue->load(QStringLiteral(":/i18n/hb362-cli_zh_CN.qm")) &&
        app.installTranslator(catalogue))
        return true;
    delete catalogue;
    return false;
}

} // namespace hb362::cli
