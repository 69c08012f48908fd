#include "options.h"

#include "language.h"

#include "serial/port_table.h"
#include "set_files.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <iterator>

namespace hb362::cli {

namespace {

std::optional<Command> commandNamed(const QString& word) {
    if (word == u"detect")
        return Command::Detect;
    if (word == u"upload")
        return Command::Upload;
    if (word == u"download")
        return Command::Download;
    if (word == u"monitor")
        return Command::Monitor;
    if (word == u"show")
        return Command::Show;
    if (word == u"diff")
        return Command::Diff;
    if (word == u"convert")
        return Command::Convert;
    if (word == u"provision")
        return Command::Provision;
    return std::nullopt;
}

// "23" or "COM23" (any case).
std::optional<int> portNumber(const QString& text) {
    QString digits = text;
    if (digits.startsWith(u"COM", Qt::CaseInsensitive))
        digits.remove(0, 3);
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n < kFirstPortNumber || n > kHighestPortNumber)
        return std::nullopt;
    return n;
}

// The argument as typed that carries an option the parser did not know.
QString typedOption(const QStringList& arguments, const QString& name) {
    for (const QString& arg : arguments) {
        if (!arg.startsWith(u'-'))
            continue;
        QString bare = arg;
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        bare = bare.section(u'=', 0, 0);
        if (bare == name || (bare == u"o" && name == u"output") ||
            (name.size() == 1 && !arg.startsWith(u"--") && bare.contains(name)))
            return arg;
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Why the parser refused the arguments, in this program's words.
QString parseError(const QCommandLineParser& parser, const QStringList& arguments) {
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        return QCoreApplication::translate("hb362-cli", "unknown option \"%1\"")
            .arg(typedOption(arguments, unknown.first()));
    // Otherwise an option that takes a value came last, without one.
    const QString last = arguments.isEmpty() ? QString() : arguments.last();
    if (last == u"--port")
        return QCoreApplication::translate("hb362-cli", "--port needs a port number");
    if (last == u"--count")
        return QCoreApplication::translate("hb362-cli", "--count needs a number");
    if (last == u"--device")
        return QCoreApplication::translate(
            "hb362-cli", "--device needs a device, such as /dev/ttyUSB0 or COM23");
    if (last == u"--lang")
        return QCoreApplication::translate("hb362-cli", "--lang needs zh or en");
    if (last == u"--log")
        return QCoreApplication::translate("hb362-cli", "--log needs a file name");
    if (last == u"-o" || last == u"--output")
        return QCoreApplication::translate("hb362-cli", "%1 needs a file name").arg(last);
    return parser.errorText();
}

} // namespace

ParsedOptions parseOptions(const QStringList& arguments) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    auto fail = [&](const QString& message) {
        parsed.error = message;
        return parsed;
    };

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FILE"));
    const QCommandLineOption verify(QStringLiteral("verify"), QString());
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"));
    const QCommandLineOption sequential(QStringLiteral("sequential"), QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("N"));
    const QCommandLineOption log(QStringLiteral("log"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption lossy(QStringLiteral("lossy"), QString());
    const QCommandLineOption device(QStringLiteral("device"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("LANG"));
    parser.addOptions(
        {help, port, output, verify, format, sequential, version, count, log, lossy, device, lang});
    // The parser expects the program's name first.
    if (!parser.parse(QStringList(QStringLiteral("hb362-cli")) + arguments))
        return fail(parseError(parser, arguments));

    // main() has chosen the language already; here the word is only checked.
    for (const QString& word : parser.values(lang)) {
        if (!languageNamed(word))
            return fail(
                QCoreApplication::translate("hb362-cli", "--lang takes zh or en, not \"%1\"")
                    .arg(word));
    }
    o.help = parser.isSet(help);
    o.version = parser.isSet(version);
    for (const QString& text : parser.values(port)) {
        o.port = portNumber(text);
        if (!o.port)
            return fail(QCoreApplication::translate(
                            "hb362-cli", "--port takes a number from %1 to %2 (or COMn), not "
                                         "\"%3\"")
                            .arg(kFirstPortNumber)
                            .arg(kHighestPortNumber)
                            .arg(text));
        if (!o.ports.contains(*o.port))
            o.ports << *o.port;
    }
    if (parser.isSet(device)) {
        o.device = parser.value(device);
        if (o.device.isEmpty())
            return fail(QCoreApplication::translate(
                "hb362-cli", "--device needs a device, such as /dev/ttyUSB0 or COM23"));
    }
    if (parser.isSet(count)) {
        bool ok = false;
        o.count = parser.value(count).toInt(&ok);
        if (!ok || o.count < 1)
            return fail(QCoreApplication::translate(
                            "hb362-cli", "--count takes a number of controllers from 1 on, not "
                                         "\"%1\"")
                            .arg(parser.value(count)));
    }
    if (parser.isSet(log)) {
        o.log = parser.value(log);
        if (o.log.isEmpty())
            return fail(QCoreApplication::translate("hb362-cli", "--log needs a file name"));
    }
    const bool outputGiven = parser.isSet(output);
    if (outputGiven) {
        o.file = parser.value(output);
        if (o.file.isEmpty())
            return fail(QCoreApplication::translate("hb362-cli", "%1 needs a file name")
                            .arg(typedOption(arguments, QStringLiteral("output"))));
    }
    o.verify = parser.isSet(verify);
    o.sequential = parser.isSet(sequential);
    o.lossy = parser.isSet(lossy);
    if (parser.isSet(format)) {
        const QString text = parser.value(format);
        if (text != u"json" && text != u"text")
            return fail(
                QCoreApplication::translate("hb362-cli", "--format takes json or text, not \"%1\"")
                    .arg(text));
        o.json = text == u"json";
    }

    if (o.help || o.version)
        return parsed;
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return fail(QCoreApplication::translate("hb362-cli", "no command given"));
    const QString word = positional.takeFirst();
    const auto command = commandNamed(word);
    if (!command)
        return fail(QCoreApplication::translate("hb362-cli", "unknown command \"%1\"").arg(word));
    o.command = *command;

    if (!o.device.isEmpty()) {
        if (o.port)
            return fail(QCoreApplication::translate(
                "hb362-cli", "--device and --port both name the port; give one"));
        if (o.command == Command::Detect || o.command == Command::Provision)
            return fail(QCoreApplication::translate(
                "hb362-cli", "--device names the port itself: it belongs to upload, "
                             "download, monitor and diff"));
    }
    if (parser.values(port).size() > 1 && o.command != Command::Provision)
        return fail(
            QCoreApplication::translate("hb362-cli", "--port is given once, except to provision"));
    if ((parser.isSet(count) || parser.isSet(log)) && o.command != Command::Provision)
        return fail(
            QCoreApplication::translate("hb362-cli", "%1 belongs to provision")
                .arg(parser.isSet(count) ? QStringLiteral("--count") : QStringLiteral("--log")));
    if (o.sequential && o.command == Command::Provision)
        return fail(QCoreApplication::translate(
            "hb362-cli", "provision watches every port at once; --sequential does "
                         "not belong to it"));
    if (o.verify && o.command != Command::Download)
        return fail(QCoreApplication::translate("hb362-cli", "--verify belongs to download"));
    if (o.lossy && o.command != Command::Convert)
        return fail(QCoreApplication::translate("hb362-cli", "--lossy belongs to convert"));
    if (outputGiven && o.command != Command::Upload)
        return fail(QCoreApplication::translate("hb362-cli", "-o belongs to upload"));
    if (parser.isSet(format) && o.command != Command::Show)
        return fail(QCoreApplication::translate("hb362-cli", "--format belongs to show"));
    const bool talksToController = o.command != Command::Show && o.command != Command::Convert;
    if (!talksToController && (o.port || o.sequential || !o.device.isEmpty()))
        return fail(QCoreApplication::translate(
                        "hb362-cli", "%1 belongs to the commands that talk to the controller")
                        .arg(o.port               ? QStringLiteral("--port")
                             : o.device.isEmpty() ? QStringLiteral("--sequential")
                                                  : QStringLiteral("--device")));

    switch (o.command) {
    case Command::Upload:
        if (!outputGiven)
            return fail(QCoreApplication::translate("hb362-cli", "upload needs -o FILE"));
        break;
    case Command::Download:
        if (positional.isEmpty())
            return fail(QCoreApplication::translate("hb362-cli",
                                                    "download needs the parameter file to write"));
        o.file = positional.takeFirst();
        break;
    case Command::Provision:
        if (positional.isEmpty())
            return fail(QCoreApplication::translate("hb362-cli",
                                                    "provision needs the parameter file to write"));
        o.file = positional.takeFirst();
        break;
    case Command::Show:
        if (positional.isEmpty())
            return fail(QCoreApplication::translate("hb362-cli", "show needs the file to show"));
        o.file = positional.takeFirst();
        break;
    case Command::Diff:
    case Command::Convert:
        if (positional.size() < 2)
            return fail(o.command == Command::Diff
                            ? QCoreApplication::translate(
                                  "hb362-cli", "diff needs two sets: files or the word controller")
                            : QCoreApplication::translate(
                                  "hb362-cli", "convert needs the file to read and the file to "
                                               "write"));
        o.file = positional.takeFirst();
        o.second = positional.takeFirst();
        if (o.command == Command::Convert) {
            for (const QString& name : {o.file, o.second}) {
                if (!formatOfName(name))
                    return fail(QCoreApplication::translate(
                                    "hb362-cli", "convert tells the form by the extension (.HB362, "
                                                 ".json or .csv), and \"%1\" has none of them")
                                    .arg(name));
            }
        }
        if (o.command == Command::Diff && o.file == u"controller" && o.second == u"controller")
            return fail(QCoreApplication::translate(
                "hb362-cli", "diff compares the controller with a file, not with "
                             "itself"));
        break;
    default:
        break;
    }
    if (!positional.isEmpty())
        return fail(QCoreApplication::translate("hb362-cli", "unexpected argument \"%1\"")
                        .arg(positional.first()));
    return parsed;
}

namespace {

// A command or option and what it does, as the help lists it.
struct HelpEntry {
    const char* synopsis;
    const char* text; // lines without their indent, for the catalogue
};

const HelpEntry kCommandHelp[] = {
    {"detect",
     QT_TRANSLATE_NOOP("hb362-cli", "Scan ports 1 to 20 at 1200 ... 57600 baud with the probe and\n"
                                    "print where the controller answered, as\n"
                                    "\"port=N baud=RATE device=PATH\". All ports that open are\n"
                                    "probed at once; the lowest-numbered port that answers wins,\n"
                                    "as in a scan one port after another. Each try is logged on\n"
                                    "standard error, port by port in order; a port that cannot be\n"
                                    "opened is named with the reason. With --port N only port N\n"
                                    "is scanned.")},
    {"upload -o FILE",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Read the controller's whole parameter set (system block and\n"
                       "seven pages) and write it to FILE as a parameter file\n"
                       "(*.HB362, GBK, CR LF), byte for byte what the window's\n"
                       "\"保存到电脑\" writes for the same set. FILE is written as named.")},
    {"download FILE [--verify]",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Read the parameter file FILE with the window's rules, refuse\n"
                       "it when any code is not hexadecimal or a baud rate is none\n"
                       "of the seven (nothing is sent then), and write the set to\n"
                       "the controller. --verify reads the set back afterwards and\n"
                       "compares it field by field with the file: codes by their\n"
                       "digits (\"01 02 03\" matches \"01 02 03 \"), the baud rates and\n"
                       "both flags; every differing entry is printed on standard\n"
                       "output.")},
    {"monitor",
     QT_TRANSLATE_NOOP("hb362-cli", "Ask for the controller's version, then print each infrared\n"
                                    "report, wall-panel report and version reply as it arrives,\n"
                                    "one line each with the local time:\n"
                                    "  12:34:56.789 infrared 01 FE 12 ED\n"
                                    "  12:34:57.012 wall 0A 0B\n"
                                    "  12:34:57.300 version V1.0\n"
                                    "until interrupted (Ctrl-C or SIGTERM) or standard output\n"
                                    "is closed.")},
    {"provision FILE [--port N]... [--count N] [--log FILE.csv]",
     QT_TRANSLATE_NOOP("hb362-cli", "The provisioning station: watch every port of the port\n"
                                    "table at once (or only the --port ones) and give each\n"
                                    "controller that appears the set of FILE (a parameter file,\n"
                                    ".json or .csv, refused with nothing sent when the\n"
                                    "controller could not hold it as written): probe, version,\n"
                                    "download, read the whole set back, compare field by field,\n"
                                    "report, then wait until that controller is gone (unplugged\n"
                                    "or swapped) before the next one on that port. One status\n"
                                    "line per port on a terminal, one line per event otherwise.\n"
                                    "--log appends one row per finished controller to a CSV file\n"
                                    "(UTF-8, CR LF; synced before the result is shown). --count\n"
                                    "N ends after N controllers; otherwise Ctrl-C or SIGTERM\n"
                                    "ends it, after the transfer under way, with the release.\n"
                                    "Exit 0 when every controller was ok, 1 when any failed, 3\n"
                                    "when no port could be watched.")},
    {"show FILE [--format json]",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Print the whole set of FILE for a person: the three baud\n"
                       "rates, the two flags, then every page with every entry's\n"
                       "number, name (from \"name.n\", else the window's caption) and\n"
                       "code in quotes; on page 4 also the key a code stands for.\n"
                       "--format json prints the same as one JSON object (UTF-8).")},
    {"diff A B",
     QT_TRANSLATE_NOOP("hb362-cli", "Compare two sets; A and B are files or the word controller\n"
                                    "(the set is then read from the controller, after a scan or\n"
                                    "on --port N). One line per differing field on standard\n"
                                    "output; exit status 0 when equal, 1 when they differ.")},
    {"convert IN OUT",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Convert between a parameter file (.HB362), JSON (.json, the\n"
                       "form of show --format json) and CSV (.csv, UTF-8 with a\n"
                       "byte-order mark, columns page, entry, name, code). Every text\n"
                       "is kept exactly, so a file converted and converted back is\n"
                       "the same file. Nothing is written when IN is refused, or\n"
                       "when bytes of a parameter file are not GBK (--lossy: drop\n"
                       "them and convert the rest).")},
};

const HelpEntry kOptionHelp[] = {
    {"--port N",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Use port N (1 to 255, or COMn) without scanning; the main port is then\n"
                       "opened at 19200 baud, 8 data bits, no parity, 2 stop bits.\n"
                       "provision takes it more than once: the ports to watch.")},
    {"--device PATH",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Use this device without scanning (upload, download, monitor,\n"
                       "diff): /dev/ttyUSB0 on Linux, COM23 or \\\\.\\COM23 on Windows.")},
    {"--count N", QT_TRANSLATE_NOOP("hb362-cli", "provision: end after N controllers.")},
    {"--log FILE",
     QT_TRANSLATE_NOOP("hb362-cli", "provision: the CSV log the results are appended to.")},
    {"-o, --output FILE", QT_TRANSLATE_NOOP("hb362-cli", "The parameter file upload writes.")},
    {"--verify", QT_TRANSLATE_NOOP("hb362-cli", "After download, read the set back and compare.")},
    {"--format json|text",
     QT_TRANSLATE_NOOP("hb362-cli", "How show prints the set (text unless told).")},
    {"--sequential",
     QT_TRANSLATE_NOOP("hb362-cli", "Scan the ports one after another, as the window does,\n"
                                    "instead of all ports at once (same result, slower).")},
    {"--lossy",
     QT_TRANSLATE_NOOP("hb362-cli", "convert: convert a parameter file whose bytes are not all\n"
                                    "GBK, dropping those bytes.")},
    {"--lang zh|en",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Speak Chinese (zh) or English (en) in every message, the help and\n"
                       "the progress; without it the system's language decides. Results\n"
                       "for programs (JSON, CSV, the detect line, the monitor lines, the\n"
                       "exit status) are the same in both.")},
    {"-h, --help", QT_TRANSLATE_NOOP("hb362-cli", "Show this text.")},
    {"--version", QT_TRANSLATE_NOOP("hb362-cli", "Print the program's version and exit.")},
};

// The entries under their synopses: the texts start in column 26, on the synopsis's
// own line when it leaves room.
QString helpEntries(const HelpEntry* begin, const HelpEntry* end) {
    constexpr int kTextColumn = 25;
    QString out;
    for (const HelpEntry* e = begin; e != end; ++e) {
        QString line = QStringLiteral("  ") + QString::fromLatin1(e->synopsis);
        const QStringList text = QCoreApplication::translate("hb362-cli", e->text).split(u'\n');
        bool first = true;
        if (line.size() > kTextColumn - 2) {
            out += line + u'\n';
            line.clear();
        }
        for (const QString& t : text) {
            if (first && !line.isEmpty())
                out += line.leftJustified(kTextColumn, u' ') + t + u'\n';
            else
                out += QString(kTextColumn, u' ') + t + u'\n';
            first = false;
        }
    }
    return out;
}

} // namespace

QString helpText() {
    return QCoreApplication::translate(
               "hb362-cli",
               "Usage: hb362-cli COMMAND [OPTIONS]\n"
               "\n"
               "Talks to an HB362 room central controller (中控) on a serial port, without a "
               "window:\n"
               "the same scan, transfers and messages as the HB362 PC debugging tool.") +
           QStringLiteral("\n\n") + QCoreApplication::translate("hb362-cli", "Commands:") + u'\n' +
           helpEntries(std::begin(kCommandHelp), std::end(kCommandHelp)) + u'\n' +
           QCoreApplication::translate(
               "hb362-cli",
               "FILE, A, B and IN are read by their extension: .json and .csv as above, any other\n"
               "name as a parameter file with the window's rules.") +
           QStringLiteral("\n\n") + QCoreApplication::translate("hb362-cli", "Options:") + u'\n' +
           helpEntries(std::begin(kOptionHelp), std::end(kOptionHelp)) + u'\n' +
           QCoreApplication::translate(
               "hb362-cli",
               "Port numbers: on Linux, when \"name.n\" in the working directory holds keys COM1 "
               "to\n"
               "COM20 (for example \"COM1=/dev/ttyUSB0\"), port N is the device of key COMN and "
               "no\n"
               "other number exists; otherwise port N is the N-th serial device the system lists,\n"
               "sorted by name.\n"
               "\n"
               "Output: results on standard output; messages for people on standard error. While\n"
               "upload or download runs on a terminal, a progress line is kept on standard error\n"
               "(not when standard error is redirected). After a transfer or monitor the release\n"
               "\"F5 04 \" is sent twice, as the window does when it closes. Control characters "
               "in\n"
               "text from the controller or a file are printed escaped, as \\xNN.\n"
               "\n"
               "Exit status:\n"
               "  0  done\n"
               "  1  the controller answered wrongly or not at all (or verify found differences);\n"
               "     diff: the two sets differ\n"
               "  2  bad usage, or a bad file (unreadable, wrong format, a code that cannot be "
               "sent,\n"
               "     an output file that cannot be written)\n"
               "  3  no controller found (nothing answered the scan, or --port N would not open)") +
           u'\n';
}

} // namespace hb362::cli
