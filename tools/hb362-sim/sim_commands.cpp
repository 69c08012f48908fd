/*
 * Turns command words into actions on the simulator. helpText is the usage text, parseHexBytes and
 * applyMisbehaviour are shared with the command-line parser, and CommandRunner::run handles one
 * standard-input line. run tries the sending commands first, which write straight to the port.
 * Next it tries the settings of the controller and port, and it hands any other first word to
 * applyMisbehaviour, which changes the controller's live Misbehaviour. Every result is a reason
 * string, empty on success, which main prints as ok or as error.
 */
#include "sim_commands.h"

#include "controller_sim.h"
#include "params/parameter_file.h"
#include "params/parameter_values.h"
#include "pty_port.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace hb362::sim {

namespace {

// Bounds are inclusive. Text that toInt cannot read, overflow included, is refused, and *value is
// then left as it was.
bool parseInt(const QString& text, int low, int high, int* value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// "on" (or nothing) and "off".
bool parseSwitch(const QStringList& args, bool* on) {
    // No argument counts as on, so "silent" alone switches it on. A second word after on or off
    // makes the switch refused, even though *on has already been set.
    if (args.isEmpty() || args[0] == u"on") {
        *on = true;
        return args.size() <= 1;
    }
    if (args[0] == u"off") {
        *on = false;
        return args.size() == 1;
    }
    return false;
}

// Each call adds one block number, so nak-block 2 followed by nak-block 5 faults both blocks. Only
// off empties the set, dropping every number at once.
SwitchResult blockSet(QSet<int>& set, const QString& name, const QStringList& args) {
    if (args.size() == 1 && args[0] == u"off") {
        set.clear();
        return {};
    }
    int k = 0;
    if (args.size() != 1 || !parseInt(args[0], 0, kPages, &k))
        return SwitchResult::refused(name +
                                     QStringLiteral(": expected a block number 0..7 or off"));
    set.insert(k);
    return {};
}

} // namespace

// --help prints this text as it stands; its option names match those parseArguments declares.
QString helpText() {
    return QStringLiteral(R"(Usage: hb362-sim [options]

A simulated HB362 room controller on a pseudo-terminal. The first line on
standard output is the device path of the port; open it as a serial port.
Commands are read from standard input, one per line; each is answered on
standard output with "ok" or "error <reason>".

Options:
  --baud N            answer the probe only at N baud (default 9600)
  --probe-extra HEX   bytes sent after the 66 of the probe answer
  --version TEXT      version text of the "F5 BB" answer (default V1.0)
  --load FILE         parameter set to answer uploads with (FILE.HB362);
                      default: a built-in sample with codes on every page.
                      Codes are answered as the controller keeps them: their
                      hexadecimal digits in pairs (a lone last one a byte of
                      its own), at most 8 bytes
  --save-received FILE  write the set as a parameter file after each
                      complete download
  --probe-at-vod-baud after a complete download, answer the probe at the
                      VOD baud rate (the second) of the set received
  --link PATH         also make PATH a symbolic link to the port
  --log FILE          log every chunk with its time in ms since start:
                      "<ms> RX F5 09 ", "<ms> TX 66 ", "<ms> EV <event>";
                      "-" logs to standard output
  --pace              send at the line rate of the port's current speed,
                      11 bits a byte, and take the program's bytes only as
                      fast as that line would carry them
  --no-stdin          read no commands (for running in the background);
                      end it with SIGTERM
  --silent, --short-block K, --long-block K, --nak-announce,
  --nak-block K, --delay MS, --noise, --trickle MS, --version-on-release,
  --corrupt-keep K
                      misbehaviours, as the commands below (the block
                      options may be repeated)
  --help              this text

Commands:
  ir HEX...           send F5 77 and the bytes (an infrared code)
  wall HEX...         send F5 88 and the bytes (a wall-panel code)
  raw HEX...          send the bytes as they are
  burst N             send N bytes 00 01 02 ... FF 00 ... at once
  flood N [SEED]      send N random bytes at once (the same bytes for the
                      same SEED)
  version TEXT        change the version text
  version-hex HEX...  change the version text to these bytes (control
                      bytes included)
  baud N              answer the probe only at N baud from now on
  pace on|off         pace both directions at the line rate
  save FILE           write the current set as a parameter file
  load FILE           become another controller holding the set of the
                      parameter file FILE (an upload or download under way
                      is dropped); with "silent on" before and "silent off"
                      after, a controller swapped on the bench
  hangup              close the port: the program sees its device vanish
  quit                end the simulator (so do end of input and SIGTERM)

Misbehaviours (commands; each lasts until switched off or "normal"):
  silent [on|off]     answer nothing (ir, wall, raw and burst still send)
  short-block K|off   send upload block K one byte short (495 bytes);
                      K = 0 the system block, 1..7 the page blocks
  long-block K|off    send upload block K one byte long (497 bytes, a
                      trailing 00)
  nak-announce [on|off]  answer "F5 08" with 00 instead of 08
  nak-block K|off     answer download block K with 00 instead of 88 and
                      take nothing more of that download
  delay MS            send every answer MS milliseconds late (0: at once)
  noise [on|off]      send the two bytes 06 66 in front of every answer
                      (probe, version, blocks, acknowledgements)
  trickle MS          send answers one byte every MS milliseconds, the
                      first at once (0: whole, as usual)
  version-on-release [on|off]  answer the release "F5 04" with a version
                      reply, as if the version request had just come
  corrupt-keep K|off  keep entry 1 of downloaded page K as EE whatever was
                      sent (acknowledged with 88 all the same)
  normal              clear every misbehaviour

A downloaded block whose header (88 68 66 88) or checksum is wrong is
answered with 00 and ends the download, as the controller refuses it.

HEX is bytes as hexadecimal digit pairs, with or without blanks: "0a 0B",
"0A0B". A download that stalls for 2 s (plus the delay) is abandoned, and
so is one interrupted by a command.
)");
}

// Words are validated one by one, and *bytes is written only if all of them pass. A one-digit word
// is a byte of its own ("A" gives 0A). Longer words need an even digit count, so "0A0B" gives 0A
// 0B and "ABC" is refused. No words at all give an empty array and success.
bool parseHexBytes(const QStringList& words, QByteArray* bytes) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    QByteArray out;
    for (const QString& word : words) {
        if (!hex.match(word).hasMatch())
            return false;
        if (word.size() == 1) {
            out += char(word.toInt(nullptr, 16));
            continue;
        }
        if (word.size() % 2 != 0)
            return false;
        out += QByteArray::fromHex(word.toLatin1());
    }
    *bytes = out;
    return true;
}

// Each name changes only its own field, except normal, which resets them all. Success is a
// default-constructed result with an empty reason. An unknown name returns NoSuchSwitch with no
// reason, so each caller words that error itself.
SwitchResult applyMisbehaviour(Misbehaviour& faults, const QString& name, const QStringList& args) {
    bool on = false;
    if (name == u"silent") {
        if (!parseSwitch(args, &on))
            return SwitchResult::refused(QStringLiteral("silent: expected on or off"));
        faults.silent = on;
    } else if (name == u"nak-announce") {
        if (!parseSwitch(args, &on))
            return SwitchResult::refused(QStringLiteral("nak-announce: expected on or off"));
        faults.nakAnnounce = on;
    } else if (name == u"noise") {
        if (!parseSwitch(args, &on))
            return SwitchResult::refused(QStringLiteral("noise: expected on or off"));
        faults.noise = on;
    } else if (name == u"version-on-release") {
        if (!parseSwitch(args, &on))
            return SwitchResult::refused(QStringLiteral("version-on-release: expected on or off"));
        faults.versionOnRelease = on;
    } else if (name == u"short-block") {
        // The four block faults share one parser and return its result directly.
        return blockSet(faults.shortBlocks, name, args);
    } else if (name == u"long-block") {
        return blockSet(faults.longBlocks, name, args);
    } else if (name == u"nak-block") {
        return blockSet(faults.nakBlocks, name, args);
    } else if (name == u"corrupt-keep") {
        return blockSet(faults.corruptPages, name, args);
    } else if (name == u"delay") {
        int ms = 0;
        // Both timings are capped at 600000 ms, ten minutes.
        if (args.size() != 1 || !parseInt(args[0], 0, 600000, &ms))
            return SwitchResult::refused(QStringLiteral("delay: expected milliseconds 0..600000"));
        faults.delayMs = ms;
    } else if (name == u"trickle") {
        int ms = 0;
        if (args.size() != 1 || !parseInt(args[0], 0, 600000, &ms))
            return SwitchResult::refused(
                QStringLiteral("trickle: expected milliseconds 0..600000"));
        faults.trickleMs = ms;
    } else if (name == u"normal") {
        if (!args.isEmpty())
            return SwitchResult::refused(QStringLiteral("normal: takes no argument"));
        faults.clear();
    } else {
        return {SwitchResult::Status::NoSuchSwitch, QString()};
    }
    return {};
}

QString CommandRunner::run(const QString& line) {
    // Any run of whitespace separates words, so tabs and doubled blanks are accepted.
    QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("empty command");
    const QString name = words.takeFirst();

    if (name == u"ir" || name == u"wall" || name == u"raw") {
        QByteArray bytes;
        // Arguments are checked before the port, so a bad byte list is reported even after a
        // hangup.
        if (!parseHexBytes(words, &bytes))
            return name + QStringLiteral(": expected hexadecimal bytes");
        // ir and wall put their two-byte prefix before the payload. raw sends the bytes unchanged,
        // so raw with no bytes sends nothing, since PtyPort::send drops an empty array.
        if (name == u"ir")
            bytes.prepend(QByteArray("\xF5\x77", 2));
        else if (name == u"wall")
            bytes.prepend(QByteArray("\xF5\x88", 2));
        // After hangup the port's descriptor is gone and send would drop the bytes without a word,
        // so the command fails instead.
        if (!port_.isOpen())
            return QStringLiteral("the port is hung up");
        port_.send(bytes);
        return QString();
    }
    if (name == u"burst") {
        int count = 0;
        // burst takes 1 to 64 MiB; zero or a missing count is refused.
        if (words.size() != 1 || !parseInt(words[0], 1, 64 * 1024 * 1024, &count))
            return QStringLiteral("burst: expected a byte count");
        if (!port_.isOpen())
            return QStringLiteral("the port is hung up");
        // The bytes count up and wrap: burst 300 sends 00..FF and then 00..2B.
        QByteArray bytes(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            bytes[i] = char(i & 0xFF);
        port_.send(bytes);
        return QString();
    }
    if (name == u"flood") {
        int count = 0;
        // The count has the same range as burst; a second word, if present, is taken as the seed.
        if (words.isEmpty() || words.size() > 2 || !parseInt(words[0], 1, 64 * 1024 * 1024, &count))
            return QStringLiteral("flood: expected a byte count and an optional seed");
        bool seeded = words.size() == 2;
        quint32 seed = 0;
        if (seeded) {
            // toUInt clears seeded on text that is not an unsigned 32-bit number, which turns the
            // command into an error.
            seed = words[1].toUInt(&seeded);
            if (!seeded)
                return QStringLiteral("flood: the seed is a number 0..4294967295");
        }
        if (!port_.isOpen())
            return QStringLiteral("the port is hung up");
        // A seed makes the bytes repeatable, so a test can tell what it was sent.
        QRandomGenerator random =
            seeded ? QRandomGenerator(seed) : QRandomGenerator::securelySeeded();
        QByteArray bytes(count, Qt::Uninitialized);
        // bounded(256) yields 0..255, so each value is one full byte.
        for (int i = 0; i < count; ++i)
            bytes[i] = char(random.bounded(256));
        port_.send(bytes);
        return QString();
    }
    if (name == u"version") {
        // The rest of the line as it was typed, inner blanks included.
        const QString rest = line.trimmed().mid(name.size()).trimmed();
        if (rest.isEmpty())
            return QStringLiteral("version: expected a text");
        controller_.options().version = rest;
        return QString();
    }
    if (name == u"version-hex") {
        QByteArray bytes;
        if (words.isEmpty() || !parseHexBytes(words, &bytes))
            return QStringLiteral("version-hex: expected bytes as hexadecimal digits");
        // fromLatin1 maps each byte to one character, so control bytes such as 07 survive into the
        // version text.
        controller_.options().version = QString::fromLatin1(bytes);
        return QString();
    }
    if (name == u"baud") {
        int baud = 0;
        // Any speed from 1 to 4000000 is taken, including speeds that speedToBaud has no entry
        // for.
        if (words.size() != 1 || !parseInt(words[0], 1, 4000000, &baud))
            return QStringLiteral("baud: expected a speed");
        controller_.options().probeBaud = baud;
        return QString();
    }
    if (name == u"pace") {
        bool on = false;
        if (!parseSwitch(words, &on))
            return QStringLiteral("pace: expected on or off");
        // Switching pacing off stops the pace timer and flushes whatever it still held in a single
        // write attempt.
        port_.setPaced(on);
        return QString();
    }
    if (name == u"save") {
        // The path is the rest of the line, so file names with blanks work for both save and load.
        const QString path = line.trimmed().mid(name.size()).trimmed();
        if (path.isEmpty())
            return QStringLiteral("save: expected a file name");
        QString error;
        if (!controller_.save(path, &error))
            return QStringLiteral("save: ") + error;
        return QString();
    }
    if (name == u"load") {
        const QString path = line.trimmed().mid(name.size()).trimmed();
        if (path.isEmpty())
            return QStringLiteral("load: expected a file name");
        // The file is read into a fresh set first, so a failed load leaves the controller as it
        // was.
        ParameterValues values;
        if (readParameterFileAt(path, values) != LoadStatus::Ok)
            return QStringLiteral("load: not a readable parameter file: ") + path;
        controller_.replaceController(values);
        return QString();
    }
    if (name == u"hangup") {
        // Nothing here reopens the port, so from now on every sending command answers that the
        // port is hung up.
        port_.hangup();
        return QString();
    }
    if (name == u"quit") {
        // quit_ marks main as quitting and ends the event loop; the ok for this line is still
        // printed.
        quit_();
        return QString();
    }
    // Anything not matched above is tried as a misbehaviour on the controller's live faults, so it
    // applies from now on without a restart.
    const SwitchResult result = applyMisbehaviour(controller_.misbehaviour(), name, words);
    if (result.status == SwitchResult::Status::NoSuchSwitch)
        return QStringLiteral("unknown command: ") + name;
    // A refused switch gives its reason and a successful one an empty string, which main prints as
    // ok.
    return result.reason;
}

} // namespace hb362::sim
