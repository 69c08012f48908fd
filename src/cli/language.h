#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;

namespace hb362::cli {

// The language of hb362-cli's texts for people. Results meant for programs (JSON,
// CSV, the detect line, the monitor lines, exit statuses) are the same in both.
enum class Language { English, Chinese };

// The system's: the first of the user's interface languages (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG on Linux; the display language on Windows). Chinese of any
// region is Chinese, anything else English.
Language systemLanguage();

// "zh" or "en" as --lang takes them; nothing for any other word.
std::optional<Language> languageNamed(const QString& word);

// The word given to the last --lang among the arguments (before a lone "--"), or
// nothing when there is none. A word that is no language is checked by the option
// parser later, which then speaks the system's language.
std::optional<QString> languageWordGiven(const QStringList& arguments);

// Installs the catalogue built into the program for language (nothing for English,
// the language the texts are written in), and Qt's own texts in the same language.
// False when the Chinese catalogue would not load; the texts stay English then.
bool useLanguage(QCoreApplication& app, Language language);

} // namespace hb362::cli
