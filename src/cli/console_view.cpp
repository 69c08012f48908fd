/*
 * Turns the protocol's view calls into console output. Once attached, the controller's signals for
 * refused downloads, infrared and wall-panel codes and versions reach handlers that print a
 * message or a timestamped result line. A request for the detection window runs the scan at once,
 * with a scan log alive for the whole scan. Enabling or disabling controls switches the
 * controller's receive timer. Result lines are printed only when printing reports was turned on.
 */
#include "console_view.h"

#include "entry_texts.h"
#include "output.h"
#include "scan_log.h"

#include "params/blocks.h"
#include "protocol/controller.h"
#include "protocol/detector.h"

#include <QTime>

namespace hb362::cli {

namespace {

// A tail of byte text without its final blank, for a tidy line.
QString withoutTrailingBlanks(QString text) {
    // Strips every trailing space, not just one: "A1 B2  " becomes "A1 B2".
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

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
    // The log is built on the detector before the scan starts, so it lasts for the whole
    // auto-connect call.
    ScanLog log(detector);
    detector.OpenPortNum_自动连接();
}

// Does nothing before attach, while controller_ is still null.
void ConsoleView::SetControlsEnabled(bool enabled) {
    // The window's lock covers its timers, the receive-idle timer among them, so no
    // dispatch runs in the middle of a transfer; the console keeps that rule.
    if (controller_)
        controller_->setReceiveTimerEnabled(enabled);
}

void ConsoleView::showDownloadRefused(const UnsendableCode& code) {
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
    if (!printReports_)
        return;
    // The local time to the millisecond leads the line, as in "14:03:07.250 infrared A1 B2"; an
    // empty text leaves only the time and the kind.
    QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u' ' + kind;
    if (!text.isEmpty())
        line += u' ' + text;
    printResult(line);
}

} // namespace hb362::cli
