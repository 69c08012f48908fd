// hb362-sim: a simulated HB362 controller on a pseudo-terminal, for tests, demos
// and benchmarks. See --help.
#include "controller_sim.h"
#include "params/blocks.h"
#include "params/parameter_file.h"
#include "pty_port.h"
#include "sample_set.h"
#include "sim_commands.h"
#include "sim_log.h"
#include "stdin_reader.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

using namespace hb362;
using namespace hb362::sim;

namespace {

struct Arguments {
    ControllerSim::Options controller;
    Misbehaviour faults;
    QString loadPath;
    QString linkPath;
    QString logPath;
    bool paced = false;
    bool readStdin = true;
};

int usageError(const QString& message) {
    std::fprintf(stderr, "hb362-sim: %s (see --help)\n", message.toLocal8Bit().constData());
    return 2;
}

// Returns -1 when the arguments are fine, otherwise the exit code.
int parseArguments(const QStringList& args, Arguments& out) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto value = [&](QString* v) {
            if (i + 1 >= args.size())
                return false;
            *v = args[++i];
            return true;
        };
        QString v;
        if (arg == u"--help" || arg == u"-h") {
            std::fputs(helpText().toLocal8Bit().constData(), stdout);
            return 0;
        } else if (arg == u"--baud") {
            bool ok = false;
            if (!value(&v) || (out.controller.probeBaud = v.toInt(&ok), !ok) ||
                out.controller.probeBaud <= 0)
                return usageError(QStringLiteral("--baud needs a speed"));
        } else if (arg == u"--probe-extra") {
            if (!value(&v) ||
                !parseHexBytes(v.split(u' ', Qt::SkipEmptyParts), &out.controller.probeExtra))
                return usageError(QStringLiteral("--probe-extra needs hexadecimal bytes"));
        } else if (arg == u"--version") {
            if (!value(&out.controller.version))
                return usageError(QStringLiteral("--version needs a text"));
        } else if (arg == u"--load") {
            if (!value(&out.loadPath))
                return usageError(QStringLiteral("--load needs a file"));
        } else if (arg == u"--save-received") {
            if (!value(&out.controller.saveReceivedPath))
                return usageError(QStringLiteral("--save-received needs a file"));
        } else if (arg == u"--link") {
            if (!value(&out.linkPath))
                return usageError(QStringLiteral("--link needs a path"));
        } else if (arg == u"--log") {
            if (!value(&out.logPath))
                return usageError(QStringLiteral("--log needs a file"));
        } else if (arg == u"--pace") {
            out.paced = true;
        } else if (arg == u"--no-stdin") {
            out.readStdin = false;
        } else if (arg.startsWith(u"--")) {
            const QString name = arg.mid(2);
            QStringList switchArgs;
            if (name == u"short-block" || name == u"long-block" || name == u"nak-block" ||
                name == u"delay" || name == u"trickle") {
                if (!value(&v))
                    return usageError(arg + QStringLiteral(" needs a value"));
                switchArgs << v;
            }
            const QString error = applyMisbehaviour(out.faults, name, switchArgs);
            if (error == u"unknown")
                return usageError(QStringLiteral("unknown option ") + arg);
            if (!error.isEmpty())
                return usageError(error);
        } else {
            return usageError(QStringLiteral("unexpected argument ") + arg);
        }
    }
    return -1;
}

// A set whose codes cannot all be put into blocks is answered with those codes
// left empty, so every block keeps its layout.
void dropUnsendableCodes(ParameterValues& values) {
    while (const auto bad = findUnsendableCode(values)) {
        std::fprintf(stderr, "hb362-sim: page %d entry %d cannot be sent; left empty\n", bad->page,
                     bad->entry);
        values.code(bad->entry, bad->page).clear();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN); // a reader that went away must not kill us

    Arguments args;
    if (const int code = parseArguments(app.arguments(), args); code >= 0)
        return code;

    ParameterValues values = sampleSet();
    if (!args.loadPath.isEmpty()) {
        values = ParameterValues();
        if (loadParameterFile(args.loadPath, values) != LoadStatus::Ok)
            return usageError(args.loadPath + QStringLiteral(": not a readable parameter file"));
    }
    dropUnsendableCodes(values);

    SimLog log;
    QString error;
    if (!args.logPath.isEmpty() && !log.open(args.logPath, &error))
        return usageError(error);

    PtyPort port;
    if (!port.open(&error))
        return usageError(error);
    if (!args.linkPath.isEmpty() && !port.makeLink(args.linkPath, &error))
        return usageError(error);
    port.setPaced(args.paced);

    ControllerSim controller(
        values, args.controller, log, [&port](const QByteArray& b) { port.send(b); },
        [&port] { return port.lineSpeed(); });
    controller.misbehaviour() = args.faults;
    QObject::connect(&port, &PtyPort::received, &controller, &ControllerSim::receive);
    QObject::connect(&port, &PtyPort::sent, [&log](const QByteArray& b) { log.tx(b); });

    bool quitting = false;
    auto quit = [&] {
        quitting = true;
        QCoreApplication::quit();
    };
    CommandRunner commands(controller, port, quit);

    StdinReader input;
    if (args.readStdin) {
        QObject::connect(&input, &StdinReader::line, [&](const QString& line) {
            if (quitting || line.trimmed().isEmpty())
                return;
            log.event(QStringLiteral("command ") + line.trimmed());
            const QString failure = commands.run(line);
            printLine(failure.isEmpty() ? QStringLiteral("ok")
                                        : QStringLiteral("error ") + failure);
        });
        QObject::connect(&input, &StdinReader::endOfInput, quit);
    }
    QObject::connect(&input, &StdinReader::terminated, quit);

    printLine(port.slavePath());
    log.event(QStringLiteral("port ") + port.slavePath());
    const int code = app.exec();
    log.event(QStringLiteral("exit"));
    port.removeLink();
    port.hangup();
    return code;
}
