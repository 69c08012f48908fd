/*
 * Watches one port of the station in its own thread. run() probes every rate until a controller
 * answers twice at the same rate. It then reopens the port through a Controller to ask for the
 * version, write the template set, read it back and compare, and it emits one StationResult. After
 * the result it probes once a second, at the set's rate and the found rate, until two rounds in a
 * row go unanswered, then looks for the next controller. stopping_ is checked at each wait and
 * loop turn, and run() ends by emitting ended.
 */
#include "station_worker.h"

#include "station.h"

#include "controller.h"
#include "controller_view.h"
#include "params/blocks.h"
#include "params/code_text.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "serial/byte_text.h"
#include "serial/receive_buffers.h"
#include "serial/serial_link.h"
#include "serial/waits.h"
#include "wire_commands.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

namespace hb362 {

QString setSha256(const ParameterValues& values) {
    // The hash covers the GBK bytes of the composed parameter file; a set that GBK cannot encode
    // gives no bytes and so an empty string.
    const auto bytes = toGbk(composeParameterFile(values));
    if (!bytes)
        return QString();
    return QString::fromLatin1(
        QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex());
}

namespace {

// The station shows nothing itself: its faces show the states and results.
class SilentView : public ControllerView {
  public:
    void showMessage(const QString&) override {}
    void showDetectionWindow(Detector&) override {}
    void SetControlsEnabled(bool) override {}
};

constexpr int kProbeRounds = 200;      // 300 ms, the scan's wait for a probe's answer
constexpr int kVersionRounds = 200;    // 300 ms for the version reply to begin
constexpr int kVersionTailMs = 50;     // and this for the rest of its few bytes
constexpr int kRetryMs = 1000;         // a missing or busy port is tried again
constexpr int kPresenceEveryMs = 1000; // a finished controller is asked if it is there
constexpr int kMissesForGone = 2;      // probes in a row unanswered
// pause() sleeps in slices no longer than this, so a stop request is noticed within about one
// slice.
constexpr int kPauseSliceMs = 50;

// "F5 BB " and the reply: waited for until it begins, then briefly for its rest.
QString askVersion(SerialLink& port, ReceiveBuffers& buffers) {
    const ReceiveBuffers::RequestWaiting waiting(buffers);
    buffers.clearResponse();
    port.SendHex(commands::kVersionRequest);
    fundelay(buffers, kVersionRounds);
    // Only a reply that has begun gets the extra 50 ms; silence returns an empty string after the
    // 200 rounds.
    if (!buffers.ResponseBuffer().isEmpty())
        DelayMs(kVersionTailMs);
    return buffers.takeResponse();
}

} // namespace

StationWorker::StationWorker(int portNumber, const QString& device,
                             const ParameterValues& templateSet, const EntryNames& names)
    : portNumber_(portNumber), device_(device), template_(templateSet), names_(names) {
    // The table maps the name "COM" + number to this worker's device. For example, port 3 becomes
    // COM3, which lets the link open the device by its number.
    portTable_.insert(QStringLiteral("COM%1").arg(portNumber), device);
}

void StationWorker::setPhase(PortState::Phase phase, int step) {
    state_.phase = phase;
    state_.step = step;
    // Every change, including a change of step alone, sends a copy of the whole state to the
    // Station.
    emit stateChanged(portNumber_, state_);
}

bool StationWorker::pause(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!stopping_ && clock.elapsed() < ms)
        DelayMs(qMin(kPauseSliceMs, int(ms - clock.elapsed()) + 1));
    // False tells the caller that a stop was requested during the wait.
    return !stopping_;
}

void StationWorker::run() {
    ReceiveBuffers buffers;
    SerialLink link(buffers, SerialLink::Role::Detection);
    link.setPortTable(portTable_);
    link.setPortNumber(portNumber_);
    setPhase(PortState::Phase::Waiting);
    while (!stopping_) {
        // No controller, or a port that would not open (already paused for a second), simply loops
        // again, rechecking stopping_.
        const std::optional<QString> baud = findController(link, buffers);
        if (!baud)
            continue;
        state_.baud = *baud;
        state_.version.clear();
        setPhase(PortState::Phase::Found);
        // The controller's port is opened afresh at the transfer's own settings.
        link.close();
        // provision returns false only when the port will not open at the transfer's settings.
        // Every other outcome, failures included, has already emitted a result and goes on to wait
        // for the controller to leave.
        if (!provision(*baud))
            continue;
        setPhase(PortState::Phase::Done);
        waitUntilGone(link, buffers, *baud);
        if (!stopping_)
            setPhase(PortState::Phase::Waiting);
    }
    link.close();
    setPhase(PortState::Phase::Stopped);
    emit ended(portNumber_);
}

bool StationWorker::openWatchLink(SerialLink& link) {
    // An open link is kept as it is, so repeated rounds do not reopen the port.
    if (link.isOpen())
        return true;
    link.setSettings(kScanLine);
    link.setInputBufferSize(SerialLink::kScanBufferBytes);
    if (link.open())
        return true;
    // Busy shows as Busy; any other open failure shows as NoDevice, and findController retries
    // after kRetryMs.
    setPhase(link.lastOpenFailure() == OpenFailure::Busy ? PortState::Phase::Busy
                                                         : PortState::Phase::NoDevice);
    return false;
}

std::optional<QString> StationWorker::findController(SerialLink& link, ReceiveBuffers& buffers) {
    if (!openWatchLink(link)) {
        pause(kRetryMs);
        return std::nullopt;
    }
    // Waiting is sent again only after another phase, such as Busy, so each empty round does not
    // repeat the signal.
    if (state_.phase != PortState::Phase::Waiting)
        setPhase(PortState::Phase::Waiting);
    for (const QString& rate : baudTexts()) {
        // A link that closed while probing, because its device went away, ends the round early.
        if (stopping_ || !link.isOpen())
            return std::nullopt;
        // Asked twice: a port that streams noise may start with 66 once by chance.
        if (answersProbeAt(link, buffers, rate) && answersProbeAt(link, buffers, rate))
            return rate;
    }
    return std::nullopt;
}

bool StationWorker::answersProbeAt(SerialLink& link, ReceiveBuffers& buffers, const QString& rate) {
    // A rate the port refuses counts as no answer.
    if (!link.setSettings(kScanLine.atBaud(rate.toInt())))
        return false;
    buffers.clearResponse();
    link.SendHex(commands::kProbe);
    fundelay(buffers, kProbeRounds);
    // Only the start of the reply is compared; any bytes after the probe answer are ignored.
    return buffers.ResponseBuffer().startsWith(commands::kProbeAnswer);
}

bool StationWorker::provision(const QString& baud) {
    QElapsedTimer clock;
    clock.start();
    StationResult result;
    result.port = portNumber_;
    result.device = device_;
    result.baud = baud;

    ParameterSet set;
    set.assign(template_);
    SilentView view;
    Controller controller(set, view);
    controller.setUploadOnVersionReply(false);
    controller.setReceiveTimerEnabled(false);
    // The result is told first; the release that follows only ends the session.
    auto finish = [&](StationResult::Failure failure, int page = 0) {
        result.failure = failure;
        result.page = page;
        result.seconds = clock.elapsed() / 1000.0;
        result.finished = QDateTime::currentDateTime();
        emit finished(result);
        controller.sendRelease();
        // finish returns true, so each early exit below still tells run() that a result was given.
        return true;
    };
    SerialLink& port = controller.mainPort();
    port.setPortTable(portTable_);
    port.OpenPort(portNumber_, commands::kMainLine);
    // A port that will not open gives no result at all, and run() goes back to watching.
    if (!port.isOpen())
        return false;
    DelayMs(commands::kVersionRequestDelayMs);

    const QString reply = askVersion(port, controller.buffers());
    if (!reply.startsWith(commands::kVersionReply)) {
        return finish(StationResult::Failure::Version);
    }
    // The first two bytes of the reply are dropped, and the rest are kept as Latin-1 text for the
    // result and the port state.
    result.version = QString::fromLatin1(byteTextToBytes(reply).mid(2));
    state_.version = result.version;
    setPhase(PortState::Phase::Downloading, 0);

    // Progress updates only the step and keeps the current phase, so the same handler serves both
    // Downloading and Verifying.
    QObject::connect(&controller, &Controller::transferProgress, this,
                     [this](int done, int) { setPhase(state_.phase, done); });
    using Outcome = TransferOutcome::Failure;
    const TransferOutcome written = controller.WriteAllToController();
    if (!written.ok()) {
        // An Announce failure maps to Announce, and any other write failure becomes DownloadBlock.
        // The page is kept only for a page block; otherwise it is 0, which means the system block.
        return finish(written.failure == Outcome::Announce ? StationResult::Failure::Announce
                                                           : StationResult::Failure::DownloadBlock,
                      written.failure == Outcome::PageBlock ? written.page : 0);
    }
    // A stop between the write and the read-back gives Interrupted, because the write has happened
    // but cannot be checked.
    if (stopping_) {
        return finish(StationResult::Failure::Interrupted);
    }

    setPhase(PortState::Phase::Verifying, 0);
    const TransferOutcome read = controller.ReadAllFromController();
    if (!read.ok()) {
        return finish(StationResult::Failure::ReadBack,
                      read.failure == Outcome::PageBlock ? read.page : 0);
    }
    const ParameterValues held = set.values();
    // The hash and the comparison use the values read back into set, not the template.
    result.sha256 = setSha256(held);
    result.differences = differences(template_, held, names_);
    // Any differing field makes the result Differs; an empty list is success.
    return finish(result.differences.isEmpty() ? StationResult::Failure::None
                                               : StationResult::Failure::Differs);
}

void StationWorker::waitUntilGone(SerialLink& link, ReceiveBuffers& buffers, const QString& baud) {
    // After the download it answers at the rate its new set names, if that changed.
    QStringList rates{template_.baudRates[1]};
    if (baud != rates.first())
        rates << baud;
    int misses = 0;
    // Each round first waits a second. Two rounds in a row with no answer at any rate end the
    // wait, one answer resets the count, and a stop ends it through pause.
    while (misses < kMissesForGone && pause(kPresenceEveryMs)) {
        if (!link.isOpen() && !openWatchLink(link))
            return; // the device went away with it
        bool answered = false;
        for (const QString& rate : rates) {
            if (answersProbeAt(link, buffers, rate)) {
                answered = true;
                break;
            }
        }
        // A link closed during probing means the device went away, which ends the wait without
        // counting any more misses.
        if (!link.isOpen())
            return;
        misses = answered ? 0 : misses + 1;
    }
}

} // namespace hb362
