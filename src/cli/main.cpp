#include "commands.h"
#include "console.h"
#include "console_setup.h"
#include "exit_codes.h"
#include "options.h"

#include "locale/toolkit_texts.h"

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
    hb362::installChineseToolkitTexts(app);
    setUpConsole();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    const ParsedOptions parsed = parseOptions(arguments);
    if (!parsed.error.isEmpty()) {
        printMessage(QStringLiteral("hb362-cli: ") + parsed.error);
        printMessage(QStringLiteral("Try \"hb362-cli --help\"."));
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
