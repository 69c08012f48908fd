/*
 * Holds everything the command line writes. Results go to standard output and messages to standard
 * error; there is also a one-line transfer counter, a scan's log, and the controller's reports
 * through ConsoleView. Every line passes printable(). The counter is shared state: show() sets
 * progressShown, and printResult and printMessage wipe it first through endProgress, so text never
 * lands after the counter on the same line. After one failed write to standard output,
 * outputClosed stays true and the whenOutputCloses handler runs once.
 */
#include "console.h"

#include "params/blocks.h"
#include "params/parameter_file.h"
#include "params/set_compare.h"
#include "params/settings_file.h"
#include "params/text_controls.h"
#include "protocol/controller.h"
#include "protocol/detector.h"
#include "serial/port_table.h"

#include <QTime>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace hb362::cli {

namespace {

// True while the cursor sits at the end of an unfinished counter line.
bool progressShown = false;

void endProgress() {
    if (!progressShown)
        return;
    // Wipe the progress line so the next message starts on a clean line.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    progressShown = false;
}

std::function<void()> onOutputClosed;
bool outputClosed = false;

// False when the stream would not take the line (a pipe whose reader has gone).
bool writeLine(std::FILE* stream, const QString& line) {
    // Every line passes printable(): text from the controller or a file must not steer
    // the terminal.
    const QByteArray bytes = printable(line).toUtf8() + '\n';
    // A short write and a failed flush both make the result false.
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()),
                                     stream) == static_cast<size_t>(bytes.size());
    return std::fflush(stream) == 0 && written;
}

// A tail of byte text without its final blank, for a tidy line.
QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

void printResult(const QString& line) {
    endProgress();
    // After the first failed write, results are dropped rather than retried.
    if (outputClosed)
        return;
    if (!writeLine(stdout, line)) {
        outputClosed = true;
        if (onOutputClosed)
            onOutputClosed();
    }
}

void whenOutputCloses(std::function<void()> handler) {
    onOutputClosed = std::move(handler);
}

void printMessage(const QString& line) {
    endProgress();
    // Any failure writing to standard error is ignored, since a message has nowhere else to go.
    writeLine(stderr, line);
}

namespace {
QString hexDigits(uint value, int width) {
    // For example, 0x1b at width 2 gives "1B"; a longer value is not cut.
    return QString::number(value, 16).toUpper().rightJustified(width, u'0');
}
} // namespace

QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isControlOrLayoutChar(u))
            out += c;
        else if (u <= 0xff) // C0, DEL, C1
            out += QStringLiteral("\\x") + hexDigits(u, 2);
        else
            out += QStringLiteral("\\u{") + hexDigits(u, 4) + u'}';
    }
    return out;
}

QString quotedText(const QString& text) {
    QString escaped = printable(text);
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

QString portLabel(int portNumber) {
    // Reads the settings file anew on each call, so a label follows the current file.
    const QString device = portDevice(portNumber, readSettings(kSettingsFile));
    if (device.isEmpty())
        return QStringLiteral("port %1").arg(portNumber);
    return QStringLiteral("port %1 (%2)").arg(portNumber).arg(device);
}

QString openFailureText(int portNumber, OpenFailure why, const QString& error) {
    const QString port = portLabel(portNumber);
    // NoDevice and NotFound read alike to a user. None and Other fall through to the generic text,
    // with the system's error in brackets when there is one.
    switch (why) {
    case OpenFailure::NoDevice:
    case OpenFailure::NotFound:
        return port + QStringLiteral(": does not exist");
    case OpenFailure::Busy:
        return port + QStringLiteral(": busy, another program has it open");
    case OpenFailure::TimedOut:
        return port + QStringLiteral(": does not open in time");
    case OpenFailure::NoPermission:
        return port + QStringLiteral(": no permission to open it; on Linux add your user to "
                                     "the serial group (sudo usermod -aG dialout \"$USER\") "
                                     "and log in again");
    case OpenFailure::None:
    case OpenFailure::Other:
        break;
    }
    return port + QStringLiteral(": cannot be opened") +
           (error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error));
}

ProgressLine::ProgressLine(Controller& controller, const QString& what)
    : what_(what), enabled_(isatty(STDERR_FILENO) == 1) {
    if (!enabled_)
        return;
    connect(&controller, &Controller::transferProgress, this, &ProgressLine::show);
    // Draws 0 out of one block more than there are pages, before any progress arrives.
    show(0, 1 + kPages);
}

ProgressLine::~ProgressLine() {
    endProgress();
}

void ProgressLine::show(int done, int total) {
    // There is no newline: the leading CR makes each count overwrite the last one.
    const QByteArray line =
        QStringLiteral("\r%1: %2/%3 blocks").arg(what_).arg(done).arg(total).toUtf8();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    progressShown = true;
}

ScanLog::ScanLog(Detector& detector) {
    // A cleared log also drops any half line still waiting for its CR LF.
    connect(&detector, &Detector::logCleared, this, [this] { pending_.clear(); });
    connect(&detector, &Detector::logAppended, this, &ScanLog::append);
    connect(&detector, &Detector::portSkipped, this, &ScanLog::skipped);
}

ScanLog::~ScanLog() {
    // Prints a pending run of missing ports first, then any log text that never got its CR LF.
    flushMissing();
    if (!pending_.isEmpty())
        printMessage(pending_);
}

void ScanLog::append(const QString& text) {
    // Missing ports are printed before new log text, so the lines keep the scan's order.
    flushMissing();
    pending_ += text;
    // A log line is complete once its verdict and CR LF have come.
    qsizetype end;
    // For example, pending "a\r\nb" prints "a" and keeps "b" until its CR LF comes.
    while ((end = pending_.indexOf(QStringLiteral("\r\n"))) >= 0) {
        printMessage(pending_.left(end));
        pending_.remove(0, end + 2);
    }
}

void ScanLog::skipped(int portNumber, OpenFailure why, const QString& error) {
    if (why == OpenFailure::NoDevice) {
        // Consecutive missing numbers extend one run: 4, 5 and 6 skipped in turn print once, as
        // "ports 4 to 6". A gap, or another kind of failure, flushes the run first.
        if (missingFirst_ != 0 && missingLast_ == portNumber - 1) {
            missingLast_ = portNumber;
            return;
        }
        flushMissing();
        missingFirst_ = missingLast_ = portNumber;
        return;
    }
    flushMissing();
    printMessage(openFailureText(portNumber, why, error));
}

void ScanLog::flushMissing() {
    if (missingFirst_ == 0)
        return;
    if (missingFirst_ == missingLast_)
        printMessage(QStringLiteral("port %1: does not exist").arg(missingFirst_));
    else
        printMessage(
            QStringLiteral("ports %1 to %2: do not exist").arg(missingFirst_).arg(missingLast_));
    missingFirst_ = missingLast_ = 0;
}

void ConsoleView::attach(Controller& controller) {
    controller_ = &controller;
    QObject::connect(&controller, &Controller::downloadRefused,
                     [this](const UnsendableCode& code) { showDownloadRefused(code); });
    QObject::connect(&controller, &Controller::infraredCode,
                     [this](const QString& tail) { showInfraredCode(tail); });
    QObject::connect(&controller, &Controller::wallPanelCode,
                     [this](const QString& tail) { showWallPanelCode(tail); });
    QObject::connect(&controller, &Controller::versionReceived,
                     [this](const QString& version) { showVersion(version); });
}

void ConsoleView::showMessage(const QString& text) {
    printMessage(text);
}

void ConsoleView::showDetectionWindow(Detector& detector) {
    // The scan runs to its end inside this call. The ScanLog prints as probes finish and flushes
    // as it goes out of scope.
    ScanLog log(detector);
    detector.OpenPortNum_自动连接();
}

void ConsoleView::SetControlsEnabled(bool enabled) {
    // The window's lock covers its timers, the receive-idle timer among them, so no
    // dispatch runs in the middle of a transfer; the console keeps that rule.
    if (controller_)
        controller_->setReceiveTimerEnabled(enabled);
}

void ConsoleView::showDownloadRefused(const UnsendableCode& code) {
    // No text is passed, so the message names the entry and the problem without quoting any code.
    printMessage(refusalText(code, QString()));
}

void ConsoleView::showInfraredCode(const QString& tail) {
    report(QStringLiteral("infrared"), withoutTrailingBlanks(tail));
}

void ConsoleView::showWallPanelCode(const QString& tail) {
    report(QStringLiteral("wall"), withoutTrailingBlanks(tail));
}

void ConsoleView::showVersion(const QString& version) {
    report(QStringLiteral("version"), version);
}

void ConsoleView::report(const QString& kind, const QString& text) {
    // Reports are dropped unless setPrintReports(true) was called.
    if (!printReports_)
        return;
    // For example, "14:03:07.250 infrared 1A2B"; an empty text leaves only the time and the kind.
    QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u' ' + kind;
    if (!text.isEmpty())
        line += u' ' + text;
    printResult(line);
}

QString entryName(int page, int entry) {
    return entryLabel(page, entry);
}

QString refusalText(const UnsendableCode& code, const QString& text) {
    QString what =
        code.problem == CodeProblem::TooLong
            ? QStringLiteral("is longer than %1 bytes (%2 digits), more than the controller keeps")
                  .arg(kCodeBytes)
                  .arg(2 * kCodeBytes)
            : QStringLiteral("holds a character that is not a hexadecimal digit");
    // A code of megabytes would flood the terminal: its start and its length do.
    constexpr qsizetype kShown = 64;
    QString quoted;
    if (text.size() > kShown)
        quoted = QStringLiteral(" \"%1\u2026\" (%2 characters)")
                     .arg(text.left(kShown), QString::number(text.size()));
    else if (!text.isNull())
        quoted = QStringLiteral(" \"%1\"").arg(text);
    return QStringLiteral("%1: the code%2 %3").arg(entryName(code.page, code.entry), quoted, what);
}

} // namespace hb362::cli
