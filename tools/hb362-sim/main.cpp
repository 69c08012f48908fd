// hb362-sim: a simulated HB362 controller on a pseudo-terminal, for tests, demos
// and benchmarks. See --help.
#include "controller_sim.h"
#include "params/parameter_file.h"
#include "params/parameter_values.h"
#include "pty_port.h"
#include "sample_set.h"
#include "sim_commands.h"
#include "sim_log.h"
#include "stdin_reader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <csignal>
#include <cstdio>

using namespace hb362;
using namespace hb362::sim;

namespace {

// Holds what the command line leaves for main. Controller options and starting faults are passed
// on to ControllerSim, and the rest sets up the file, link, log, pacing and standard input. An
// empty path means the option was not given.
struct Arguments {
    ControllerSim::Options controller;
    Misbehaviour faults;
    QString loadPath;
    QString linkPath;
    QString logPath;
    bool paced = false;
    bool readStdin = true;
};

// Prints the reason to standard error and gives exit status 2. Callers return this from main
// unchanged, and parseArguments relies on it being non-negative.
int usageError(const QString& message) {
    std::fprintf(stderr, "hb362-sim: %s (see --help)\n", message.toLocal8Bit().constData());
    return 2;
}

// Misbehaviours that can be set from the start, as the stdin commands of the same
// name; the first five take a value.
const QStringList kValuedFaults{QStringLiteral("short-block"), QStringLiteral("long-block"),
                                QStringLiteral("nak-block"),   QStringLiteral("delay"),
                                QStringLiteral("trickle"),     QStringLiteral("corrupt-keep")};
const QStringList kSwitchFaults{QStringLiteral("silent"), QStringLiteral("nak-announce"),
                                QStringLiteral("noise"), QStringLiteral("version-on-release"),
                                QStringLiteral("normal")};

// Returns -1 when the arguments are fine, otherwise the exit code.
int parseArguments(const QStringList& args, Arguments& out) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption baud(QStringLiteral("baud"), QString(), QStringLiteral("speed"));
    const QCommandLineOption probeExtra(QStringLiteral("probe-extra"), QString(),
                                        QStringLiteral("bytes"));
    const QCommandLineOption version(QStringLiteral("version"), QString(), QStringLiteral("text"));
    const QCommandLineOption load(QStringLiteral("load"), QString(), QStringLiteral("file"));
    const QCommandLineOption saveReceived(QStringLiteral("save-received"), QString(),
                                          QStringLiteral("file"));
    const QCommandLineOption link(QStringLiteral("link"), QString(), QStringLiteral("path"));
    const QCommandLineOption log(QStringLiteral("log"), QString(), QStringLiteral("file"));
    const QCommandLineOption pace(QStringLiteral("pace"));
    const QCommandLineOption noStdin(QStringLiteral("no-stdin"));
    const QCommandLineOption probeAtVod(QStringLiteral("probe-at-vod-baud"));
    parser.addOptions({help, baud, probeExtra, version, load, saveReceived, link, log, pace,
                       noStdin, probeAtVod});
    // Each misbehaviour becomes an option of the same name, so --nak-block 3 reaches
    // applyMisbehaviour just as the stdin command nak-block 3 would.
    for (const QString& name : kValuedFaults)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const QString& name : kSwitchFaults)
        parser.addOption(QCommandLineOption(name));

    if (!parser.parse(args))
        return usageError(parser.errorText());
    // Help wins over every later check, even a bad --baud, and returns 0 instead of -1 so that
    // main stops.
    if (parser.isSet(help)) {
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument ") +
                          parser.positionalArguments().first());

    // toInt fails on text such as 96k, and zero and negative speeds are refused too, so probeBaud
    // stays positive.
    if (parser.isSet(baud)) {
        bool ok = false;
        out.controller.probeBaud = parser.value(baud).toInt(&ok);
        if (!ok || out.controller.probeBaud <= 0)
            return usageError(QStringLiteral("--baud needs a speed"));
    }
    // The value is split on blanks and each word is parsed by parseHexBytes, so "01 02" and "0102"
    // both give the bytes 01 02.
    if (parser.isSet(probeExtra) &&
        !parseHexBytes(parser.value(probeExtra).split(u' ', Qt::SkipEmptyParts),
                       &out.controller.probeExtra))
        return usageError(QStringLiteral("--probe-extra needs hexadecimal bytes"));
    if (parser.isSet(version))
        out.controller.version = parser.value(version);
    out.loadPath = parser.value(load);
    if (parser.isSet(saveReceived))
        out.controller.saveReceivedPath = parser.value(saveReceived);
    out.linkPath = parser.value(link);
    out.logPath = parser.value(log);
    out.paced = parser.isSet(pace);
    out.controller.probeAtVodBaud = parser.isSet(probeAtVod);
    out.readStdin = !parser.isSet(noStdin);

    // Misbehaviours apply in the order given ("--normal" clears what came before it);
    // an option given twice takes its values in turn.
    QHash<QString, int> taken;
    // optionNames lists options in command-line order, one entry per occurrence, and taken counts
    // how many values of each name have been used. With --nak-block 2 --nak-block 5, the first
    // pass gets "2" and the second "5". Switches get an empty argument list, which they read as
    // on.
    for (const QString& name : parser.optionNames()) {
        QStringList faultArgs;
        if (kValuedFaults.contains(name))
            faultArgs << parser.values(name).value(taken[name]++);
        else if (!kSwitchFaults.contains(name))
            continue;
        const SwitchResult result = applyMisbehaviour(out.faults, name, faultArgs);
        // The tables above hold only switch names: a name that is no switch would be a
        // slip in them, refused like a switch given wrong values.
        if (result.status == SwitchResult::Status::NoSuchSwitch)
            return usageError(QStringLiteral("unknown"));
        if (result.status == SwitchResult::Status::Refused)
            return usageError(result.reason);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN); // a reader that went away must not kill us

    Arguments args;
    // A code of 0 (help printed) or 2 (bad arguments) ends the program before any port is opened.
    if (const int code = parseArguments(app.arguments(), args); code >= 0)
        return code;

    ParameterValues values = sampleSet();
    if (!args.loadPath.isEmpty()) {
        // The set is emptied first so the file is read into default values rather than over the
        // sample. Any status other than Ok exits with 2.
        values = ParameterValues();
        if (readParameterFileAt(args.loadPath, values) != LoadStatus::Ok)
            return usageError(args.loadPath + QStringLiteral(": not a readable parameter file"));
    }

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

    // The port is declared first, so it is destroyed after the controller, and the lambdas
    // capturing it by reference stay valid for the controller's whole life.
    ControllerSim controller(
        values, args.controller, log, [&port](const QByteArray& b) { port.send(b); },
        [&port] { return port.lineSpeed(); });
    // Faults from the command line replace the controller's defaults before the event loop starts,
    // so they hold from the first byte.
    controller.misbehaviour() = args.faults;
    QObject::connect(&port, &PtyPort::received, &controller, &ControllerSim::receive);
    // Each chunk is logged as it reaches the driver, so with pacing the log shows the bytes as the
    // line releases them.
    QObject::connect(&port, &PtyPort::sent, [&log](const QByteArray& b) { log.tx(b); });

    // Set on the first quit, so lines still delivered before the event loop ends are neither
    // logged nor run.
    bool quitting = false;
    auto quit = [&] {
        quitting = true;
        QCoreApplication::quit();
    };
    CommandRunner commands(controller, port, quit);

    StdinReader input;
    if (args.readStdin) {
        // Blank lines are ignored without an answer; every other line gets exactly one line back,
        // either ok or error followed by the reason run returned.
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
    // Connected even when standard input is not read, so the terminated signal still ends a
    // --no-stdin run.
    QObject::connect(&input, &StdinReader::terminated, quit);

    // The slave path is the first line on standard output, printed only after the port, link and
    // handlers are ready.
    printLine(port.slavePath());
    log.event(QStringLiteral("port ") + port.slavePath());
    const int code = app.exec();
    log.event(QStringLiteral("exit"));
    // ~PtyPort repeats both calls. That is harmless, because removeLink clears the path and hangup
    // resets the descriptors to -1.
    port.removeLink();
    port.hangup();
    return code;
}
