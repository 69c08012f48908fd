/*
 * Renders provision's per-port status either as a block redrawn in place with ANSI escapes on a
 * terminal, or as time-stamped event lines elsewhere. Station events arrive through portChanged()
 * and finished(); each turns the port's state into words kept in states_, which redraw() prints as
 * one line per port plus a counts line. drawnLines_ records how many lines the last redraw left,
 * so the next redraw or note() can move the cursor back exactly that far. close() forgets the
 * block so later output starts below it. awaitingSwap_ marks ports whose result stays shown until
 * their controller goes.
 */
#include "provision_board.h"

#include "output.h"
#include "params/parameter_values.h"
#include "protocol/station.h"

#include <QCoreApplication>
#include <QTime>
#include <cstdio>

namespace hb362::cli {

namespace {

// The denominator of the downloading and verifying counts, the same total ProgressLine uses.
constexpr int kTransferBlocks = 1 + kPages; // the system block and the pages

// Writes the bytes to stdout as they are, escape sequences and all, and flushes so a redraw
// appears at once rather than when the buffer fills.
void writeRaw(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

QString stateWords(const PortState& state) {
    using Phase = PortState::Phase;
    switch (state.phase) {
    case Phase::Waiting:
        return QCoreApplication::translate("hb362-cli", "waiting for a controller");
    case Phase::NoDevice:
        return QCoreApplication::translate("hb362-cli", "no device; waiting for it");
    case Phase::Busy:
        return QCoreApplication::translate("hb362-cli",
                                           "busy: another program holds the port; trying again");
    case Phase::Found:
        return QCoreApplication::translate("hb362-cli", "found at %1 baud").arg(state.baud);
    case Phase::Downloading:
        return QCoreApplication::translate("hb362-cli", "downloading %1/%2")
            .arg(state.step)
            .arg(kTransferBlocks);
    case Phase::Verifying:
        return QCoreApplication::translate("hb362-cli", "verifying %1/%2")
            .arg(state.step)
            .arg(kTransferBlocks);
    case Phase::Done:
        return QString(); // the result stays shown until the controller goes
    case Phase::Stopped:
        return QCoreApplication::translate("hb362-cli", "stopped");
    }
    // Reached only when phase holds a value outside the listed cases; it keeps a return on every
    // path.
    return QString();
}

ProvisionBoard::ProvisionBoard(const QList<PortLabel>& ports, bool terminal)
    : ports_(ports), terminal_(terminal) {
    // Every port starts with the words of a default-constructed PortState, so each line has text
    // before the first event arrives.
    for (const PortLabel& p : ports_)
        states_[p.number] = stateWords(PortState{});
    if (terminal_)
        redraw();
}

QString ProvisionBoard::portName(int port) const {
    QString device;
    for (const PortLabel& p : ports_) {
        if (p.number == port)
            device = p.device;
    }
    // A number not in ports_ leaves device empty and gives "port N ()"; with duplicate numbers the
    // last match wins.
    return QCoreApplication::translate("hb362-cli", "port %1 (%2)").arg(port).arg(device);
}

QString ProvisionBoard::portLine(int port) const {
    return QCoreApplication::translate("hb362-cli", "%1: %2")
        .arg(portName(port), states_.value(port));
}

QString ProvisionBoard::countsLine() const {
    return QCoreApplication::translate("hb362-cli", "ok %1, failed %2").arg(ok_).arg(failed_);
}

void ProvisionBoard::redraw() {
    QByteArray out;
    // Back to the block's first line, then every line anew.
    if (drawnLines_ > 0)
        out += "\r\033[" + QByteArray::number(drawnLines_) + "A";
    for (const PortLabel& p : ports_)
        out += "\033[2K" + printable(portLine(p.number)).toUtf8() + "\n";
    out += "\033[2K" + countsLine().toUtf8() + "\n";
    // These are the port lines plus the counts line; the next redraw or note() moves up exactly
    // this many.
    drawnLines_ = int(ports_.size()) + 1;
    writeRaw(out);
}

void ProvisionBoard::event(int port, const QString& text) {
    // Each log line is the time as HH:mm:ss followed by "port N (device): text".
    printResult(QStringLiteral("%1 %2").arg(
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
        QCoreApplication::translate("hb362-cli", "%1: %2").arg(portName(port), text)));
}

void ProvisionBoard::portChanged(int port, const PortState& state) {
    // finished() has already stored the result in states_. stateWords gives "" for Done, and
    // storing that would wipe the result off the line.
    if (state.phase == PortState::Phase::Done)
        return;
    const QString words = stateWords(state);
    // Unchanged words cause no output, so a repeated state such as a Busy retry neither redraws
    // nor logs a line.
    if (states_.value(port) == words)
        return;
    // A port that had a result waiting for its swap and is now waiting again has lost its
    // controller. This is computed before the removal below; any state change clears the mark.
    const bool gone = awaitingSwap_.contains(port) && state.phase == PortState::Phase::Waiting;
    awaitingSwap_.remove(port);
    states_[port] = words;
    if (terminal_) {
        redraw();
        return;
    }
    // A log gets the start of each transfer, not every block.
    if ((state.phase == PortState::Phase::Downloading ||
         state.phase == PortState::Phase::Verifying) &&
        state.step > 0)
        return;
    // In a log, "gone" comes before the new waiting words.
    if (gone)
        event(port, QCoreApplication::translate("hb362-cli", "gone"));
    event(port, words);
}

void ProvisionBoard::finished(const StationResult& r, bool written, const QString& why) {
    QString words;
    if (!written) {
        ++failed_;
        words = QCoreApplication::translate(
                    "hb362-cli", "failed: the log row could not be written (%1); swap it")
                    .arg(why);
    } else if (r.ok()) {
        ++ok_;
        words = QCoreApplication::translate("hb362-cli", "ok, swap it");
    } else {
        ++failed_;
        words = QCoreApplication::translate("hb362-cli", "failed: %1; swap it").arg(failureText(r));
    }
    // Seconds add up for failed results too, since averageSeconds() divides by ok plus failed.
    seconds_ += r.seconds;
    const QString version =
        r.version.isEmpty()
            ? QString()
            : QCoreApplication::translate("hb362-cli", " (version %1)").arg(r.version);
    // Differences go through note(), so on a terminal they land above the block, ahead of the
    // redraw that shows the result.
    if (!r.differences.isEmpty())
        note(QCoreApplication::translate("hb362-cli", "port %1: %2")
                 .arg(r.port)
                 .arg(differencesText(r)));
    states_[r.port] = words + version;
    // The mark makes the next Waiting state of this port count as "gone".
    awaitingSwap_.insert(r.port);
    if (terminal_)
        redraw();
    else
        event(r.port, words + version);
}

void ProvisionBoard::note(const QString& line) {
    if (!terminal_) {
        printResult(line);
        return;
    }
    if (drawnLines_ > 0)
        writeRaw("\r\033[" + QByteArray::number(drawnLines_) + "A\033[J");
    // Zeroed so the redraw below does not move up over the note line it just printed.
    drawnLines_ = 0;
    printResult(line);
    redraw();
}

void ProvisionBoard::close() {
    // With no drawn lines, no later redraw or note moves the cursor back into the block.
    drawnLines_ = 0;
}

} // namespace hb362::cli
