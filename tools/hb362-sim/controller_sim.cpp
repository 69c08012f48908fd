/*
 * Emulates a controller on a serial line for the window's tests. Incoming bytes from receive()
 * pile up in pending_, and parse() either counts them into a download block or hands them to
 * takeCommand(), which recognises F5-led commands, the probe sequence, or kNext during an upload.
 * state_ (Idle, Uploading, Downloading) is shared by every handler and decides how the next bytes
 * are read. values_ is served page by page on upload and replaced block by block on download.
 * Every reply goes through answer(), which applies the configured faults, then deliver(), which
 * sends at once or trickles one byte per tick in order.
 */
#include "controller_sim.h"

#include "params/parameter_file.h"
#include "params/parameter_values.h"
#include "serial/byte_text.h"
#include "sim_blocks.h"
#include "sim_log.h"

#include <array>
#include <utility>

namespace hb362::sim {

namespace {

constexpr char kF5 = char(0xF5);
constexpr char kProbeSecond = char(0xF8);
constexpr char kVersion = char(0xBB);
constexpr char kUpload = char(0x09);
constexpr char kDownload = char(0x08);
constexpr char kRelease = char(0x04);
constexpr char kNext = char(0x88);

const QByteArray& probeBytes() {
    static const QByteArray probe = byteTextToBytes(QStringLiteral("F5 F8 F6 06 00 FF FA F5 F0"));
    return probe;
}

bool isCommandByte(char c) {
    return c == kProbeSecond || c == kVersion || c == kUpload || c == kDownload || c == kRelease;
}

QString blockName(int block) {
    return block == 0 ? QStringLiteral("system block") : QStringLiteral("page %1").arg(block);
}

} // namespace

ControllerSim::ControllerSim(ParameterValues values, Options options, SimLog& log,
                             std::function<void(const QByteArray&)> send,
                             std::function<int()> lineSpeed, QObject* parent)
    : QObject(parent), values_(std::move(values)), options_(std::move(options)), log_(log),
      send_(std::move(send)), lineSpeed_(std::move(lineSpeed)) {
    // Single-shot and restarted by every download byte, so it fires only after kDownloadQuietMs
    // plus any fault delay with no input, which abandons the download.
    downloadQuiet_.setSingleShot(true);
    connect(&downloadQuiet_, &QTimer::timeout, this,
            [this] { abandonDownload(QStringLiteral("program fell quiet")); });
    // Precise timing keeps trickled bytes close to trickleMs apart instead of drifting with coarse
    // timer slack.
    trickleTimer_.setTimerType(Qt::PreciseTimer);
    connect(&trickleTimer_, &QTimer::timeout, this, &ControllerSim::onTrickleTick);
}

void ControllerSim::receive(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    log_.rx(bytes);
    pending_ += bytes;
    // Bytes that cannot begin any command collect here and are logged as one line per receive()
    // call rather than one per byte.
    QByteArray dropped;
    parse(dropped);
    if (!dropped.isEmpty())
        log_.event(QStringLiteral("ignored ") + bytesToByteText(dropped));
}

void ControllerSim::parse(QByteArray& dropped) {
    while (!pending_.isEmpty()) {
        if (state_ == State::Downloading) {
            // A command where a block should start means the program gave up on
            // this download and started something else.
            if (block_.isEmpty() && pending_.size() >= 2 && pending_[0] == kF5 &&
                isCommandByte(pending_[1])) {
                abandonDownload(QStringLiteral("a command came instead of a block"));
                continue;
            }
            if (block_.isEmpty() && pending_.size() == 1 && pending_[0] == kF5)
                return; // F5 could start a command or a block: wait for the next byte
            // Takes only what completes the current block and leaves the rest in pending_. With 3
            // bytes missing and 10 arriving, 3 fill the block and the other 7 are parsed next as
            // the following block or as a command.
            const qsizetype take = qMin(pending_.size(), kBlockSize - block_.size());
            block_ += pending_.left(take);
            pending_.remove(0, take);
            downloadQuiet_.start(kDownloadQuietMs + faults_.delayMs);
            if (block_.size() == kBlockSize)
                onDownloadBlock();
            continue;
        }
        // False means the bytes so far could still form a command, so parsing waits for more
        // input.
        if (!takeCommand(dropped))
            return;
    }
}

bool ControllerSim::takeCommand(QByteArray& dropped) {
    const char first = pending_[0];
    // kNext counts only while uploading; anywhere else it falls through to the non-F5 branch and
    // is dropped.
    if (first == kNext && state_ == State::Uploading) {
        pending_.remove(0, 1);
        onNextPage();
        return true;
    }
    if (first != kF5) {
        dropped += first;
        pending_.remove(0, 1);
        return true;
    }
    // A lone F5 cannot yet be classed as a probe, a command or noise.
    if (pending_.size() < 2)
        return false;
    const char second = pending_[1];
    if (second == kProbeSecond) {
        const QByteArray& probe = probeBytes();
        // Compares only the prefix that has arrived, so a probe split across reads is still
        // recognised; on a mismatch just the first byte is dropped and scanning resumes at the
        // next one.
        const qsizetype have = qMin(pending_.size(), probe.size());
        if (pending_.left(have) != probe.left(have)) {
            dropped += first;
            pending_.remove(0, 1);
            return true;
        }
        if (have < probe.size())
            return false;
        pending_.remove(0, probe.size());
        onProbe();
        return true;
    }
    if (!isCommandByte(second)) {
        dropped += first;
        pending_.remove(0, 1);
        return true;
    }
    // Both command bytes are consumed here; none of these commands carries an argument.
    pending_.remove(0, 2);
    // Any command ends an upload that the program did not finish.
    state_ = State::Idle;
    switch (second) {
    case kVersion:
        log_.event(QStringLiteral("version request"));
        answer(QByteArray("\xF5\xBB", 2) + options_.version.toLatin1());
        break;
    case kUpload:
        onUploadRequest();
        break;
    case kDownload:
        onDownloadAnnounce();
        break;
    case kRelease:
        log_.event(QStringLiteral("release"));
        if (faults_.versionOnRelease)
            answer(QByteArray("\xF5\xBB", 2) + options_.version.toLatin1());
        break;
    default:
        break;
    }
    return true;
}

// A probe is answered only when the current line speed equals probeBaud, which lets the program
// discover the right rate by trying several in turn.
void ControllerSim::onProbe() {
    state_ = State::Idle;
    const int speed = lineSpeed_();
    if (speed != options_.probeBaud) {
        log_.event(QStringLiteral("probe at %1 not answered").arg(speed));
        return;
    }
    log_.event(QStringLiteral("probe at %1 answered").arg(speed));
    answer(QByteArray(1, char(0x66)) + options_.probeExtra);
}

void ControllerSim::onUploadRequest() {
    log_.event(QStringLiteral("upload request"));
    state_ = State::Uploading;
    nextPage_ = 1;
    sendBlock(0);
}

// nextPage_ is 1 after the system block. Each kNext sends the next page, and the kNext that sends
// page kPages also returns the state to Idle, so any later kNext is dropped.
void ControllerSim::onNextPage() {
    const int page = nextPage_++;
    if (nextPage_ > kPages) {
        state_ = State::Idle;
        log_.event(QStringLiteral("upload complete"));
    }
    sendBlock(page);
}

void ControllerSim::sendBlock(int block) {
    QByteArray bytes = block == 0 ? systemBlock(values_) : pageBlock(values_, block);
    // These faults make chosen blocks one byte shorter or longer than the program expects.
    if (faults_.shortBlocks.contains(block))
        bytes.chop(1);
    if (faults_.longBlocks.contains(block))
        bytes += '\0';
    log_.event(QStringLiteral("sending %1 (%2 bytes)").arg(blockName(block)).arg(bytes.size()));
    answer(bytes);
}

void ControllerSim::onDownloadAnnounce() {
    if (faults_.nakAnnounce) {
        log_.event(QStringLiteral("download refused"));
        // A zero byte refuses the download; echoing kDownload below accepts it.
        answer(QByteArray(1, '\0'));
        return;
    }
    log_.event(QStringLiteral("download announced"));
    state_ = State::Downloading;
    downloadBlock_ = 0;
    block_.clear();
    // Started here as well, so an announcement that no block ever follows is still abandoned.
    downloadQuiet_.start(kDownloadQuietMs + faults_.delayMs);
    answer(QByteArray(1, kDownload));
}

void ControllerSim::onDownloadBlock() {
    const int block = downloadBlock_;
    if (faults_.nakBlocks.contains(block)) {
        block_.clear();
        log_.event(QStringLiteral("%1 refused").arg(blockName(block)));
        state_ = State::Idle;
        downloadQuiet_.stop();
        answer(QByteArray(1, '\0'));
        return;
    }
    // Kept as it arrives, like a controller that writes each block as it comes; a
    // block whose header or checksum is wrong is refused as a bad one would be.
    const QByteArray received = std::exchange(block_, QByteArray());
    const BlockVerdict verdict =
        block == 0 ? keepSystemBlock(received, values_) : keepPageBlock(received, block, values_);
    if (verdict != BlockVerdict::Kept) {
        log_.event(QStringLiteral("%1 refused: %2")
                       .arg(blockName(block), QLatin1String(verdictWords(verdict))));
        state_ = State::Idle;
        downloadQuiet_.stop();
        answer(QByteArray(1, '\0'));
        return;
    }
    // Applied only after a page is accepted, so the kept code differs from what was sent and a
    // later upload shows the mismatch.
    if (block > 0 && faults_.corruptPages.contains(block))
        values_.code(1, block) = QStringLiteral("EE ");
    log_.event(QStringLiteral("%1 received").arg(blockName(block)));
    answer(QByteArray(1, kNext));

    // Blocks run from 0, the system block, through kPages; the download ends only after the last
    // page is kept.
    if (++downloadBlock_ <= kPages)
        return;
    state_ = State::Idle;
    downloadQuiet_.stop();
    log_.event(QStringLiteral("download complete"));
    if (options_.probeAtVodBaud) {
        // Later probes are then answered at the downloaded rate. "38400" makes probeBaud 38400,
        // while text that is not a number gives 0 and the old probeBaud stays.
        const int vod = values_.baudRates[1].toInt();
        if (vod > 0)
            options_.probeBaud = vod;
    }
    if (!options_.saveReceivedPath.isEmpty()) {
        QString error;
        if (save(options_.saveReceivedPath, &error))
            log_.event(QStringLiteral("saved ") + options_.saveReceivedPath);
        else
            log_.event(QStringLiteral("save failed: ") + error);
    }
}

void ControllerSim::abandonDownload(const QString& why) {
    // A timer or command arriving after completion or refusal finds Idle, so nothing is logged
    // twice.
    if (state_ != State::Downloading)
        return;
    log_.event(QStringLiteral("download abandoned at %1 (%2 bytes): %3")
                   .arg(blockName(downloadBlock_))
                   .arg(block_.size())
                   .arg(why));
    state_ = State::Idle;
    block_.clear();
    downloadQuiet_.stop();
}

void ControllerSim::answer(QByteArray bytes) {
    if (faults_.silent) {
        log_.event(QStringLiteral("silent: answer dropped"));
        return;
    }
    if (faults_.noise)
        bytes.prepend(QByteArray("\x06\x66", 2));
    if (faults_.delayMs > 0) {
        // Bytes are captured by value, and each delayed answer is scheduled on its own timer.
        QTimer::singleShot(faults_.delayMs, this, [this, bytes] { deliver(bytes); });
        return;
    }
    deliver(bytes);
}

void ControllerSim::deliver(const QByteArray& bytes) {
    // Answers queue behind one that is still trickling, so their order is kept.
    if (faults_.trickleMs <= 0 && trickle_.isEmpty()) {
        send_(bytes);
        return;
    }
    trickle_ += bytes;
    // If the timer is idle, the first byte is sent now and the timer then paces the rest.
    if (!trickleTimer_.isActive())
        onTrickleTick(); // the first byte leaves at once
}

void ControllerSim::onTrickleTick() {
    if (faults_.trickleMs <= 0) {
        // Switched off meanwhile: the rest goes at once.
        trickleTimer_.stop();
        send_(std::exchange(trickle_, QByteArray()));
        return;
    }
    send_(trickle_.left(1));
    trickle_.remove(0, 1);
    if (trickle_.isEmpty())
        trickleTimer_.stop();
    else if (!trickleTimer_.isActive() || trickleTimer_.interval() != faults_.trickleMs)
        trickleTimer_.start(faults_.trickleMs);
}

// Discards half-received commands and blocks so that bytes meant for the old set are never applied
// to the new one.
void ControllerSim::replaceController(const ParameterValues& values) {
    values_ = values;
    state_ = State::Idle;
    pending_.clear();
    block_.clear();
    downloadQuiet_.stop();
    log_.event(QStringLiteral("new controller"));
}

// Writes values_ in the same parameter-file format the program reads, so a received set can be
// opened as a room file.
bool ControllerSim::save(const QString& path, QString* error) const {
    return WriteTextFile(path, composeParameterFile(values_), error);
}

} // namespace hb362::sim
