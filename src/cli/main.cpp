#include "commands.h"
#include "console_setup.h"
#include "exit_codes.h"
#include "language.h"
#include "options.h"
#include "output.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

using namespace hb362::cli;

int main(int argc, char* argv[]) {
#ifdef SIGPIPE
    // A closed pipe is a failed write that the commands handle, not the end of the
    // program: monitor still releases the controller.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    setUpConsole();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // The language is chosen before the arguments are checked, so that their errors
    // speak it too.
    std::optional<Language> language;
    if (const auto word = languageWordGiven(arguments))
        language = languageNamed(*word);
    useLanguage(app, language.value_or(systemLanguage()));

    const ParsedOptions parsed = parseOptions(arguments);
    if (!parsed.error.isEmpty()) {
        printMessage(QStringLiteral("hb362-cli: ") + parsed.error);
        printMessage(QCoreApplication::translate("hb362-cli", "Try \"hb362-cli --help\"."));
        return kExitBadUsage;
    }
    if (parsed.options.version) {
        std::printf("hb362-cli %s\n", HB362_VERSION);
        return kExitDone;
    }
    if (parsed.options.help) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return kExitDone;
    }
    return runCommand(parsed.options);
}
