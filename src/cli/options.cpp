#include "options.h"

#include "serial/port_table.h"
#include "set_files.h"

#include <QCommandLineParser>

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
        return QStringLiteral("unknown option \"%1\"").arg(typedOption(arguments, unknown.first()));
    // Otherwise an option that takes a value came last, without one.
    const QString last = arguments.isEmpty() ? QString() : arguments.last();
    if (last == u"--port")
        return QStringLiteral("--port needs a port number");
    if (last == u"--count")
        return QStringLiteral("--count needs a number");
    if (last == u"--device")
        return QStringLiteral("--device needs a device, such as /dev/ttyUSB0 or COM23");
    if (last == u"--log")
        return QStringLiteral("--log needs a file name");
    if (last == u"-o" || last == u"--output")
        return QStringLiteral("%1 needs a file name").arg(last);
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
    parser.addOptions(
        {help, port, output, verify, format, sequential, version, count, log, lossy, device});
    // The parser expects the program's name first.
    if (!parser.parse(QStringList(QStringLiteral("hb362-cli")) + arguments))
        return fail(parseError(parser, arguments));

    o.help = parser.isSet(help);
    o.version = parser.isSet(version);
    for (const QString& text : parser.values(port)) {
        o.port = portNumber(text);
        if (!o.port)
            return fail(QStringLiteral("--port takes a number from %1 to %2 (or COMn), not "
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
            return fail(QStringLiteral("--device needs a device, such as /dev/ttyUSB0 or COM23"));
    }
    if (parser.isSet(count)) {
        bool ok = false;
        o.count = parser.value(count).toInt(&ok);
        if (!ok || o.count < 1)
            return fail(QStringLiteral("--count takes a number of controllers from 1 on, not "
                                       "\"%1\"")
                            .arg(parser.value(count)));
    }
    if (parser.isSet(log)) {
        o.log = parser.value(log);
        if (o.log.isEmpty())
            return fail(QStringLiteral("--log needs a file name"));
    }
    const bool outputGiven = parser.isSet(output);
    if (outputGiven) {
        o.file = parser.value(output);
        if (o.file.isEmpty())
            return fail(QStringLiteral("%1 needs a file name")
                            .arg(typedOption(arguments, QStringLiteral("output"))));
    }
    o.verify = parser.isSet(verify);
    o.sequential = parser.isSet(sequential);
    o.lossy = parser.isSet(lossy);
    if (parser.isSet(format)) {
        const QString text = parser.value(format);
        if (text != u"json" && text != u"text")
            return fail(QStringLiteral("--format takes json or text, not \"%1\"").arg(text));
        o.json = text == u"json";
    }

    if (o.help || o.version)
        return parsed;
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return fail(QStringLiteral("no command given"));
    const QString word = positional.takeFirst();
    const auto command = commandNamed(word);
    if (!command)
        return fail(QStringLiteral("unknown command \"%1\"").arg(word));
    o.command = *command;

    if (!o.device.isEmpty()) {
        if (o.port)
            return fail(QStringLiteral("--device and --port both name the port; give one"));
        if (o.command == Command::Detect || o.command == Command::Provision)
            return fail(QStringLiteral("--device names the port itself: it belongs to upload, "
                                       "download, monitor and diff"));
    }
    if (parser.values(port).size() > 1 && o.command != Command::Provision)
        return fail(QStringLiteral("--port is given once, except to provision"));
    if ((parser.isSet(count) || parser.isSet(log)) && o.command != Command::Provision)
        return fail(
            QStringLiteral("%1 belongs to provision")
                .arg(parser.isSet(count) ? QStringLiteral("--count") : QStringLiteral("--log")));
    if (o.sequential && o.command == Command::Provision)
        return fail(QStringLiteral("provision watches every port at once; --sequential does "
                                   "not belong to it"));
    if (o.verify && o.command != Command::Download)
        return fail(QStringLiteral("--verify belongs to download"));
    if (o.lossy && o.command != Command::Convert)
        return fail(QStringLiteral("--lossy belongs to convert"));
    if (outputGiven && o.command != Command::Upload)
        return fail(QStringLiteral("-o belongs to upload"));
    if (parser.isSet(format) && o.command != Command::Show)
        return fail(QStringLiteral("--format belongs to show"));
    const bool talksToController = o.command != Command::Show && o.command != Command::Convert;
    if (!talksToController && (o.port || o.sequential || !o.device.isEmpty()))
        return fail(QStringLiteral("%1 belongs to the commands that talk to the controller")
                        .arg(o.port               ? QStringLiteral("--port")
                             : o.device.isEmpty() ? QStringLiteral("--sequential")
                                                  : QStringLiteral("--device")));

    switch (o.command) {
    case Command::Upload:
        if (!outputGiven)
            return fail(QStringLiteral("upload needs -o FILE"));
        break;
    case Command::Download:
        if (positional.isEmpty())
            return fail(QStringLiteral("download needs the parameter file to write"));
        o.file = positional.takeFirst();
        break;
    case Command::Provision:
        if (positional.isEmpty())
            return fail(QStringLiteral("provision needs the parameter file to write"));
        o.file = positional.takeFirst();
        break;
    case Command::Show:
        if (positional.isEmpty())
            return fail(QStringLiteral("show needs the file to show"));
        o.file = positional.takeFirst();
        break;
    case Command::Diff:
    case Command::Convert:
        if (positional.size() < 2)
            return fail(o.command == Command::Diff
                            ? QStringLiteral("diff needs two sets: files or the word controller")
                            : QStringLiteral("convert needs the file to read and the file to "
                                             "write"));
        o.file = positional.takeFirst();
        o.second = positional.takeFirst();
        if (o.command == Command::Convert) {
            for (const QString& name : {o.file, o.second}) {
                if (!formatOfName(name))
                    return fail(QStringLiteral("convert tells the form by the extension (.HB362, "
                                               ".json or .csv), and \"%1\" has none of them")
                                    .arg(name));
            }
        }
        if (o.command == Command::Diff && o.file == u"controller" && o.second == u"controller")
            return fail(QStringLiteral("diff compares the controller with a file, not with "
                                       "itself"));
        break;
    default:
        break;
    }
    if (!positional.isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(positional.first()));
    return parsed;
}

QString helpText() {
    return QStringLiteral(R"(Usage: hb362-cli COMMAND [OPTIONS]

Talks to an HB362 room central controller (中控) on a serial port, without a window:
the same scan, transfers and messages as the HB362 PC debugging tool.

Commands:
  detect                 Scan ports 1 to 20 at 1200 ... 57600 baud with the probe and
                         print where the controller answered, as
                         "port=N baud=RATE device=PATH". All ports that open are
                         probed at once; the lowest-numbered port that answers wins,
                         as in a scan one port after another. Each try is logged on
                         standard error, port by port in order; a port that cannot be
                         opened is named with the reason. With --port N only port N
                         is scanned.
  upload -o FILE         Read the controller's whole parameter set (system block and
                         seven pages) and write it to FILE as a parameter file
                         (*.HB362, GBK, CR LF), byte for byte what the window's
                         "保存到电脑" writes for the same set. FILE is written as named.
  download FILE [--verify]
                         Read the parameter file FILE with the window's rules, refuse
                         it when any code is not hexadecimal or a baud rate is none
                         of the seven (nothing is sent then), and write the set to
                         the controller. --verify reads the set back afterwards and
                         compares it field by field with the file: codes by their
                         digits ("01 02 03" matches "01 02 03 "), the baud rates and
                         both flags; every differing entry is printed on standard
                         output.
  monitor                Ask for the controller's version, then print each infrared
                         report, wall-panel report and version reply as it arrives,
                         one line each with the local time:
                           12:34:56.789 infrared 01 FE 12 ED
                           12:34:57.012 wall 0A 0B
                           12:34:57.300 version V1.0
                         until interrupted (Ctrl-C or SIGTERM) or standard output
                         is closed.
  provision FILE [--port N]... [--count N] [--log FILE.csv]
                         The provisioning station: watch every port of the port
                         table at once (or only the --port ones) and give each
                         controller that appears the set of FILE (a parameter file,
                         .json or .csv, refused with nothing sent when the
                         controller could not hold it as written): probe, version,
                         download, read the whole set back, compare field by field,
                         report, then wait until that controller is gone (unplugged
                         or swapped) before the next one on that port. One status
                         line per port on a terminal, one line per event otherwise.
                         --log appends one row per finished controller to a CSV file
                         (UTF-8, CR LF; synced before the result is shown). --count
                         N ends after N controllers; otherwise Ctrl-C or SIGTERM
                         ends it, after the transfer under way, with the release.
                         Exit 0 when every controller was ok, 1 when any failed, 3
                         when no port could be watched.
  show FILE [--format json]
                         Print the whole set of FILE for a person: the three baud
                         rates, the two flags, then every page with every entry's
                         number, name (from "name.n", else the window's caption) and
                         code in quotes; on page 4 also the key a code stands for.
                         --format json prints the same as one JSON object (UTF-8).
  diff A B               Compare two sets; A and B are files or the word controller
                         (the set is then read from the controller, after a scan or
                         on --port N). One line per differing field on standard
                         output; exit status 0 when equal, 1 when they differ.
  convert IN OUT         Convert between a parameter file (.HB362), JSON (.json, the
                         form of show --format json) and CSV (.csv, UTF-8 with a
                         byte-order mark, columns page, entry, name, code). Every text
                         is kept exactly, so a file converted and converted back is
                         the same file. Nothing is written when IN is refused, or
                         when bytes of a parameter file are not GBK (--lossy: drop
                         them and convert the rest).

FILE, A, B and IN are read by their extension: .json and .csv as above, any other
name as a parameter file with the window's rules.

Options:
  --port N               Use port N (1 to 255, or COMn) without scanning; the main port is then
                         opened at 19200 baud, 8 data bits, no parity, 2 stop bits.
                         provision takes it more than once: the ports to watch.
  --device PATH          Use this device without scanning (upload, download, monitor,
                         diff): /dev/ttyUSB0 on Linux, COM23 or \\.\COM23 on Windows.
  --count N              provision: end after N controllers.
  --log FILE             provision: the CSV log the results are appended to.
  -o, --output FILE      The parameter file upload writes.
  --verify               After download, read the set back and compare.
  --format json|text     How show prints the set (text unless told).
  --sequential           Scan the ports one after another, as the window does,
                         instead of all ports at once (same result, slower).
  --lossy                convert: convert a parameter file whose bytes are not all
                         GBK, dropping those bytes.
  -h, --help             Show this text.
  --version              Print the program's version and exit.

Port numbers: on Linux, when "name.n" in the working directory holds keys COM1 to
COM20 (for example "COM1=/dev/ttyUSB0"), port N is the device of key COMN and no
other number exists; otherwise port N is the N-th serial device the system lists,
sorted by name.

Output: results on standard output; messages for people on standard error. While
upload or download runs on a terminal, a progress line is kept on standard error
(not when standard error is redirected). After a transfer or monitor the release
"F5 04 " is sent twice, as the window does when it closes. Control characters in
text from the controller or a file are printed escaped, as \xNN.

Exit status:
  0  done
  1  the controller answered wrongly or not at all (or verify found differences);
     diff: the two sets differ
  2  bad usage, or a bad file (unreadable, wrong format, a code that cannot be sent,
     an output file that cannot be written)
  3  no controller found (nothing answered the scan, or --port N would not open)
)");
}

} // namespace hb362::cli
