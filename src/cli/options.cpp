/*
 * Turns the words after the program name into Options, driven by two tables. kOptions gives each
 * option's names, help text and error texts, and kCommands gives each command's word, the option
 * bits it takes or needs, and how many files it needs. parseOptions first checks the values that
 * matter whatever the command, returns early for --help or --version, then finds the command and
 * checks it against its row. Every refusal becomes text in ParsedOptions.error rather than an
 * exception, naming the option as the user typed it. helpText lays out the same two tables, so the
 * help lists what the parser accepts.
 */
#include "options.h"

#include "language.h"

#include "serial/port_table.h"
#include "set_files.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <iterator>

namespace hb362::cli {

namespace {

// The options, as bits of the set a command takes.
enum OptionBit : unsigned {
    // Each option has its own bit, so a command's options and required fields are OR-ed masks;
    // lang, help and version carry bit 0 instead and so are never checked against a command.
    kPort = 1u << 0,
    kDevice = 1u << 1,
    kCount = 1u << 2,
    kLog = 1u << 3,
    kOutput = 1u << 4,
    kVerify = 1u << 5,
    kFormat = 1u << 6,
    kSequential = 1u << 7,
    kLossy = 1u << 8,
};
// What every command that reaches a controller through a scan or a port takes.
constexpr unsigned kTalks = kPort | kDevice | kSequential;

// One option: the parser's, the help's and the errors' alike. The texts are for the
// catalogue; %1 in the errors is the option as typed.
struct OptionRow {
    unsigned bit;             // 0: every command takes it
    const char* name;         // the long name
    const char* shortName;    // or nullptr
    const char* valueName;    // nullptr: a switch
    const char* synopsis;     // as the help lists it
    const char* help;         // lines without their indent
    // nullptr for the switches; both parseError and the empty-value check in parseOptions skip
    // such rows.
    const char* missingValue; // said when the value is missing
    // nullptr only on bit-0 rows, which the check against the command skips, so said() is never
    // handed it.
    const char* belongsTo;    // said when the command does not take it
};

// The order here is the order of the help's option list and of parseError's search. parseOptions
// looks options up by the long names written here ("port", "count", ...), so a rename must be made
// there too.
const OptionRow kOptions[] = {
    {kPort, "port", nullptr, "N", "--port N",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Use port N (1 to 255, or COMn) without scanning; the main port is then\n"
                       "opened at 19200 baud, 8 data bits, no parity, 2 stop bits.\n"
                       "provision takes it more than once: the ports to watch."),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 needs a port number"),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 belongs to the commands that talk to the controller")},
    {kDevice, "device", nullptr, "PATH", "--device PATH",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Use this device without scanning (upload, download, monitor,\n"
                       "diff): /dev/ttyUSB0 on Linux, COM23 or \\\\.\\COM23 on Windows."),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 needs a device, such as /dev/ttyUSB0 or COM23"),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 belongs to upload, download, monitor and diff")},
    {kCount, "count", nullptr, "N", "--count N",
     QT_TRANSLATE_NOOP("hb362-cli", "provision: end after N controllers."),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 needs a number"),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 belongs to provision")},
    {kLog, "log", nullptr, "FILE", "--log FILE",
     QT_TRANSLATE_NOOP("hb362-cli", "provision: the CSV log the results are appended to."),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 needs a file name"),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 belongs to provision")},
    {kOutput, "output", "o", "FILE", "-o, --output FILE",
     QT_TRANSLATE_NOOP("hb362-cli", "The parameter file upload writes."),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 needs a file name"),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 belongs to upload")},
    {kVerify, "verify", nullptr, nullptr, "--verify",
     QT_TRANSLATE_NOOP("hb362-cli", "After download, read the set back and compare."), nullptr,
     QT_TRANSLATE_NOOP("hb362-cli", "%1 belongs to download")},
    {kFormat, "format", nullptr, "FORMAT", "--format json|text",
     QT_TRANSLATE_NOOP("hb362-cli", "How show prints the set (text unless told)."),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 needs json or text"),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 belongs to show")},
    {kSequential, "sequential", nullptr, nullptr, "--sequential",
     QT_TRANSLATE_NOOP("hb362-cli", "Scan the ports one after another, as the window does,\n"
                                    "instead of all ports at once (same result, slower)."),
     nullptr,
     QT_TRANSLATE_NOOP(
         "hb362-cli",
         "%1 belongs to the commands that scan: detect, upload, download, monitor and diff")},
    {kLossy, "lossy", nullptr, nullptr, "--lossy",
     QT_TRANSLATE_NOOP("hb362-cli", "convert: convert a parameter file whose bytes are not all\n"
                                    "GBK, dropping those bytes."),
     nullptr, QT_TRANSLATE_NOOP("hb362-cli", "%1 belongs to convert")},
    {0, "lang", nullptr, "LANG", "--lang zh|en",
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Speak Chinese (zh) or English (en) in every message, the help and\n"
                       "the progress; without it the system's language decides. Results\n"
                       "for programs (JSON, CSV, the detect line, the monitor lines, the\n"
                       "exit status) are the same in both."),
     QT_TRANSLATE_NOOP("hb362-cli", "%1 needs zh or en"), nullptr},
    {0, "help", "h", nullptr, "-h, --help", QT_TRANSLATE_NOOP("hb362-cli", "Show this text."),
     nullptr, nullptr},
    {0, "version", nullptr, nullptr, "--version",
     QT_TRANSLATE_NOOP("hb362-cli", "Print the program's version and exit."), nullptr, nullptr},
};

// One command: its word, what it takes, what it says when something is missing.
struct CommandRow {
    Command command;
    const char* name;
    const char* synopsis; // as the help lists it
    // Only options with a nonzero bit are checked against this; a set option outside it is refused
    // with that option's belongsTo text.
    unsigned options;     // the OptionBits it takes
    unsigned required;    // the OptionBits it cannot do without
    // Exact, not a minimum: fewer gives the missing text, and any left over is refused as
    // unexpected.
    int files;            // the positional arguments it needs
    // nullptr for detect and monitor, which need no file and no option, so neither check that says
    // it can fail for them.
    const char* missing;  // said when those or a required option are missing
    const char* help;     // lines without their indent
};

// The order here is the order of the help's command list.
const CommandRow kCommands[] = {
    {Command::Detect, "detect", "detect", kPort | kSequential, 0, 0, nullptr,
     QT_TRANSLATE_NOOP("hb362-cli", "Scan ports 1 to 20 at 1200 ... 57600 baud with the probe and\n"
                                    "print where the controller answered, as\n"
                                    "\"port=N baud=RATE device=PATH\". All ports that open are\n"
                                    "probed at once; the lowest-numbered port that answers wins,\n"
                                    "as in a scan one port after another. Each try is logged on\n"
                                    "standard error, port by port in order; a port that cannot be\n"
                                    "opened is named with the reason. With --port N only port N\n"
                                    "is scanned.")},
    {Command::Upload, "upload", "upload -o FILE", kTalks | kOutput, kOutput, 0,
     QT_TRANSLATE_NOOP("hb362-cli", "upload needs -o FILE"),
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Read the controller's whole parameter set (system block and\n"
                       "seven pages) and write it to FILE as a parameter file\n"
                       "(*.HB362, GBK, CR LF), byte for byte what the window's\n"
                       "\"保存到电脑\" writes for the same set. FILE is written as named.")},
    {Command::Download, "download", "download FILE [--verify]", kTalks | kVerify, 0, 1,
     QT_TRANSLATE_NOOP("hb362-cli", "download needs the parameter file to write"),
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Read the parameter file FILE with the window's rules, refuse\n"
                       "it when any code is not hexadecimal or a baud rate is none\n"
                       "of the seven (nothing is sent then), and write the set to\n"
                       "the controller. --verify reads the set back afterwards and\n"
                       "compares it field by field with the file: codes by their\n"
                       "digits (\"01 02 03\" matches \"01 02 03 \"), the baud rates and\n"
                       "both flags; every differing entry is printed on standard\n"
                       "output.")},
    {Command::Monitor, "monitor", "monitor", kTalks, 0, 0, nullptr,
     QT_TRANSLATE_NOOP("hb362-cli", "Ask for the controller's version, then print each infrared\n"
                                    "report, wall-panel report and version reply as it arrives,\n"
                                    "one line each with the local time:\n"
                                    "  12:34:56.789 infrared 01 FE 12 ED\n"
                                    "  12:34:57.012 wall 0A 0B\n"
                                    "  12:34:57.300 version V1.0\n"
                                    "until interrupted (Ctrl-C or SIGTERM) or standard output\n"
                                    "is closed.")},
    {Command::Provision, "provision", "provision FILE [--port N]... [--count N] [--log FILE.csv]",
     kPort | kCount | kLog, 0, 1,
     QT_TRANSLATE_NOOP("hb362-cli", "provision needs the parameter file to write"),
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
    {Command::Show, "show", "show FILE [--format json]", kFormat, 0, 1,
     QT_TRANSLATE_NOOP("hb362-cli", "show needs the file to show"),
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Print the whole set of FILE for a person: the three baud\n"
                       "rates, the two flags, then every page with every entry's\n"
                       "number, name (from \"name.n\", else the window's caption) and\n"
                       "code in quotes; on page 4 also the key a code stands for.\n"
                       "--format json prints the same as one JSON object (UTF-8).")},
    {Command::Diff, "diff", "diff A B", kTalks, 0, 2,
     QT_TRANSLATE_NOOP("hb362-cli", "diff needs two sets: files or the word controller"),
     QT_TRANSLATE_NOOP("hb362-cli", "Compare two sets; A and B are files or the word controller\n"
                                    "(the set is then read from the controller, after a scan or\n"
                                    "on --port N). One line per differing field on standard\n"
                                    "output; exit status 0 when equal, 1 when they differ.")},
    {Command::Convert, "convert", "convert IN OUT", kLossy, 0, 2,
     QT_TRANSLATE_NOOP("hb362-cli", "convert needs the file to read and the file to write"),
     QT_TRANSLATE_NOOP("hb362-cli",
                       "Convert between a parameter file (.HB362), JSON (.json, the\n"
                       "form of show --format json) and CSV (.csv, UTF-8 with a\n"
                       "byte-order mark, columns page, entry, name, code). Every text\n"
                       "is kept exactly, so a file converted and converted back is\n"
                       "the same file. Nothing is written when IN is refused, or\n"
                       "when bytes of a parameter file are not GBK (--lossy: drop\n"
                       "them and convert the rest).")},
};

// A linear, case-sensitive match of the whole word, so "Upload" is an unknown command. The pointer
// is into the static table; nullptr means no command has that word.
const CommandRow* commandNamed(const QString& word) {
    for (const CommandRow& c : kCommands) {
        if (word == QLatin1StringView(c.name))
            return &c;
    }
    return nullptr;
}

// A text of the catalogue, marked where it stands, in the language chosen.
QString said(const char* text) {
    // QT_TRANSLATE_NOOP only marks a text for the catalogue; this looks it up at run time under
    // the same context, so every marked text must use "hb362-cli".
    return QCoreApplication::translate("hb362-cli", text);
}

// "23" or "COM23" (any case).
std::optional<int> portNumber(const QString& text) {
    // The prefix is stripped without regard to case, so "com7" and "7" both give 7. "COM" alone
    // leaves an empty string, toInt fails, and the result is nullopt.
    QString digits = text;
    if (digits.startsWith(u"COM", Qt::CaseInsensitive))
        digits.remove(0, 3);
    bool ok = false;
    const int n = digits.toInt(&ok);
    // Outside kFirstPortNumber to kHighestPortNumber is refused just like text that is no number.
    if (!ok || n < kFirstPortNumber || n > kHighestPortNumber)
        return std::nullopt;
    return n;
}

// The argument as typed that carries the option named name (long or short).
QString typedOption(const QStringList& arguments, const OptionRow& row) {
    // The first argument that carries the option wins; without one the long form is returned, so
    // the message still names the option.
    const QString name = QString::fromLatin1(row.name);
    const QString shortName = row.shortName ? QString::fromLatin1(row.shortName) : QString();
    for (const QString& arg : arguments) {
        // Everything after "--" is positional, so it cannot be an option as typed.
        if (arg == u"--")
            break;
        if (!arg.startsWith(u'-'))
            continue;
        if (arg.startsWith(u"--")) {
            // For a long option the part before any '=' is compared and returned, so "--log=x.csv"
            // is named "--log".
            if (arg.mid(2).section(u'=', 0, 0) == name)
                return arg.section(u'=', 0, 0);
        } else if (!shortName.isEmpty() && arg.mid(1).startsWith(shortName)) {
            // A short option is found by its first letter, so "-ofile" is named "-o".
            return QStringLiteral("-") + shortName;
        }
    }
    return QStringLiteral("--") + name;
}

// Why the parser refused the arguments, in this program's words.
QString parseError(const QCommandLineParser& parser, const QStringList& arguments) {
    // The parser reports unknown names without their dashes; a one-letter name is shown with one
    // dash and a longer one with two.
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        // As typed: "-x" from "-vx", "--fast" from "--fast=1".
        const QString& name = unknown.first();
        QString typed = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        // A long argument whose name before '=' matches replaces that guess, taken whole as typed;
        // when several match, the last one is used.
        for (const QString& arg : arguments) {
            if (arg.startsWith(u"--") && arg.mid(2).section(u'=', 0, 0) == name)
                typed = arg;
        }
        return said(QT_TRANSLATE_NOOP("hb362-cli", "unknown option \"%1\"")).arg(typed);
    }
    // Otherwise an option that takes a value came last, without one.
    const QString last = arguments.isEmpty() ? QString() : arguments.last();
    for (const OptionRow& o : kOptions) {
        if (!o.missingValue)
            continue;
        if (last == QStringLiteral("--") + QString::fromLatin1(o.name) ||
            (o.shortName && last == QStringLiteral("-") + QString::fromLatin1(o.shortName)))
            return said(o.missingValue).arg(last);
    }
    // Any other failure is left in the parser's own words.
    return parser.errorText();
}

// Names the options of the table to the parser, each under the name the table gives.
QList<QCommandLineOption> parserOptions() {
    QList<QCommandLineOption> options;
    for (const OptionRow& o : kOptions) {
        // The help comes from helpEntries, so the description given to the parser stays empty; a
        // non-null valueName is what makes the option take a value.
        QStringList names;
        if (o.shortName)
            names << QString::fromLatin1(o.shortName);
        names << QString::fromLatin1(o.name);
        options << (o.valueName
                        ? QCommandLineOption(names, QString(), QString::fromLatin1(o.valueName))
                        : QCommandLineOption(names));
    }
    return options;
}

} // namespace

ParsedOptions parseOptions(const QStringList& arguments) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    // Returns a copy of parsed with the error set, keeping whatever options were filled before the
    // failure.
    auto fail = [&](const QString& message) {
        parsed.error = message;
        return parsed;
    };

    QCommandLineParser parser;
    parser.addOptions(parserOptions());
    // The parser expects the program's name first.
    if (!parser.parse(QStringList(QStringLiteral("hb362-cli")) + arguments))
        return fail(parseError(parser, arguments));
    // The parser knows each option by every name it was given, so the long name finds "-o" too.
    auto isSet = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    auto value = [&](const char* name) { return parser.value(QString::fromLatin1(name)); };

    // The values, whatever the command.
    // main() has chosen the language already; here the word is only checked.
    for (const QString& word : parser.values(QStringLiteral("lang"))) {
        if (!languageNamed(word))
            return fail(said(QT_TRANSLATE_NOOP("hb362-cli", "--lang takes zh or en, not \"%1\""))
                            .arg(word));
    }
    // These are read before the later value checks, so a bad value such as "--count 0" is refused
    // even with --help.
    o.help = isSet("help");
    o.version = isSet("version");
    // Each value is checked. o.port ends as the last one, and o.ports keeps the distinct numbers
    // in the order first seen: "--port 3 --port COM3 --port 5" gives ports [3, 5] and port 5.
    for (const QString& text : parser.values(QStringLiteral("port"))) {
        o.port = portNumber(text);
        if (!o.port)
            return fail(said(QT_TRANSLATE_NOOP("hb362-cli",
                                               "--port takes a number from %1 to %2 (or COMn), not "
                                               "\"%3\""))
                            .arg(kFirstPortNumber)
                            .arg(kHighestPortNumber)
                            .arg(text));
        if (!o.ports.contains(*o.port))
            o.ports << *o.port;
    }
    // An empty value is no value.
    for (const OptionRow& row : kOptions) {
        if (row.valueName && row.missingValue && isSet(row.name) && value(row.name).isEmpty())
            return fail(said(row.missingValue).arg(typedOption(arguments, row)));
    }
    o.device = value("device");
    if (isSet("count")) {
        bool ok = false;
        // The whole value must be a number of at least 1, so "2x" and "0" are refused; without
        // --count it stays 0.
        o.count = value("count").toInt(&ok);
        if (!ok || o.count < 1)
            return fail(said(QT_TRANSLATE_NOOP("hb362-cli",
                                               "--count takes a number of controllers from 1 on, "
                                               "not \"%1\""))
                            .arg(value("count")));
    }
    o.log = value("log");
    o.file = value("output");
    o.verify = isSet("verify");
    o.sequential = isSet("sequential");
    o.lossy = isSet("lossy");
    if (isSet("format")) {
        const QString text = value("format");
        // The comparison is case-sensitive; "text" leaves json at its default of false.
        if (text != u"json" && text != u"text")
            return fail(
                said(QT_TRANSLATE_NOOP("hb362-cli", "--format takes json or text, not \"%1\""))
                    .arg(text));
        o.json = text == u"json";
    }
    // Neither help nor version needs a command, so o.command stays None and no command rule is
    // checked.
    if (o.help || o.version)
        return parsed;

    // The command, and whether it takes what was given.
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return fail(said(QT_TRANSLATE_NOOP("hb362-cli", "no command given")));
    // The first positional argument is the command word; the rest are its files.
    const QString word = positional.takeFirst();
    const CommandRow* command = commandNamed(word);
    if (!command)
        return fail(said(QT_TRANSLATE_NOOP("hb362-cli", "unknown command \"%1\"")).arg(word));
    o.command = command->command;
    for (const OptionRow& row : kOptions) {
        // Bit-0 rows pass for every command. For example, "show x --port 3" is refused with port's
        // belongsTo text.
        if (row.bit != 0 && !(command->options & row.bit) && isSet(row.name))
            return fail(said(row.belongsTo).arg(typedOption(arguments, row)));
    }
    // Only reached by commands that take both options, since a command that lacks either has
    // already refused it.
    if (o.port && !o.device.isEmpty())
        return fail(said(
            QT_TRANSLATE_NOOP("hb362-cli", "--device and --port both name the port; give one")));
    // This counts the raw values, so "--port 3 --port 3" is refused outside provision even though
    // ports holds only 3.
    if (parser.values(QStringLiteral("port")).size() > 1 && o.command != Command::Provision)
        return fail(
            said(QT_TRANSLATE_NOOP("hb362-cli", "--port is given once, except to provision")));
    for (const OptionRow& row : kOptions) {
        // Upload is the only command with a required option; without -o it is refused with "upload
        // needs -o FILE".
        if ((command->required & row.bit) && !isSet(row.name))
            return fail(said(command->missing));
    }
    if (positional.size() < command->files)
        return fail(said(command->missing));
    // This cannot overwrite a value of -o: only upload takes -o, and upload needs no file.
    if (command->files >= 1)
        o.file = positional.takeFirst();
    if (command->files >= 2)
        o.second = positional.takeFirst();
    if (!positional.isEmpty())
        return fail(said(QT_TRANSLATE_NOOP("hb362-cli", "unexpected argument \"%1\""))
                        .arg(positional.first()));

    // What only one command asks of its files.
    if (o.command == Command::Convert) {
        // Both names are checked before either file is touched, so a bad OUT name refuses the
        // command before IN is read.
        for (const QString& name : {o.file, o.second}) {
            if (!formatOfName(name))
                return fail(said(QT_TRANSLATE_NOOP(
                                     "hb362-cli", "convert tells the form by the extension "
                                                  "(.HB362, .json or .csv), and \"%1\" has none of "
                                                  "them"))
                                .arg(name));
        }
    }
    // Exact, case-sensitive words; only the case where both sides are the controller is refused.
    if (o.command == Command::Diff && o.file == u"controller" && o.second == u"controller")
        return fail(said(QT_TRANSLATE_NOOP("hb362-cli",
                                           "diff compares the controller with a file, not with "
                                           "itself")));
    return parsed;
}

namespace {

// The entries under their synopses: the texts start in column 26, on the synopsis's
// own line when it leaves room.
template <typename Row> QString helpEntries(const Row* begin, const Row* end) {
    constexpr int kTextColumn = 25;
    QString out;
    for (const Row* e = begin; e != end; ++e) {
        QString line = QStringLiteral("  ") + QString::fromLatin1(e->synopsis);
        // The text is translated first and then split, so a translation sets its own line breaks
        // with '\n'.
        const QStringList text = QCoreApplication::translate("hb362-cli", e->help).split(u'\n');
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
    // Each paragraph is looked up in the catalogue on its own, and the two lists come from the
    // tables between them.
    return QCoreApplication::translate(
               "hb362-cli",
               "Usage: hb362-cli COMMAND [OPTIONS]\n"
               "\n"
               "Talks to an HB362 room central controller (中控) on a serial port, without a "
               "window:\n"
               "the same scan, transfers and messages as the HB362 PC debugging tool.") +
           QStringLiteral("\n\n") + QCoreApplication::translate("hb362-cli", "Commands:") + u'\n' +
           helpEntries(std::begin(kCommands), std::end(kCommands)) + u'\n' +
           QCoreApplication::translate(
               "hb362-cli",
               "FILE, A, B and IN are read by their extension: .json and .csv as above, any other\n"
               "name as a parameter file with the window's rules.") +
           QStringLiteral("\n\n") + QCoreApplication::translate("hb362-cli", "Options:") + u'\n' +
           helpEntries(std::begin(kOptions), std::end(kOptions)) + u'\n' +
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
