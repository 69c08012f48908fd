#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "options.h"

#include "locale/toolkit_texts.h"

#include <QCoreApplication>
#include <cstdio>

using namespace hb362::cli;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    hb362::installChineseToolkitTexts(app);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    const ParsedOptions parsed = parseOptions(arguments);
    if (!parsed.error.isEmpty()) {
        printMessage(QStringLiteral("hb362-cli: ") + parsed.error);
        printMessage(QStringLiteral("Try \"hb362-cli --help\"."));
        return kExitBadUsage;
    }
    if (parsed.options.help) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return kExitDone;
    }
    return runCommand(parsed.options);
}
