#include "controller.h"

#include "controller_view.h"
#include "params/settings_file.h"
#include "protocol_texts.h"
#include "serial/waits.h"
#include "wire_commands.h"

#include <QEventLoop>

namespace hb362 {

Controller::Controller(ParameterSet& set, ControllerView& view, QObject* parent)
    : QObject(parent), set_(set), view_(view), mainPort_(buffers_, SerialLink::Role::Main) {
    receiveIdleTimer_.setSingleShot(true);
    receiveIdleTimer_.setTimerType(Qt::PreciseTimer);
    connect(&mainPort_, &SerialLink::bytesArrived, this, &Controller::onBytesArrived);
    connect(&receiveIdleTimer_, &QTimer::timeout, this, &Controller::onReceiveTimer);
}

Controller::~Controller() = default;

void Controller::onBytesArrived() {
    receiveIdleTimer_.start(commands::kReceiveIdleMs);
}

void Controller::onReceiveTimer() {
    if (!receiveTimerEnabled_) {
        receiveTimerDue_ = true;
        return;
    }
    DispatchMessages();
}

void Controller::setReceiveTimerEnabled(bool enabled) {
    receiveTimerEnabled_ = enabled;
    if (enabled && receiveTimerDue_) {
        receiveTimerDue_ = false;
        // The countdown ended while the timer was disabled: fire as soon as events run.
        receiveIdleTimer_.start(0);
    }
}

void Controller::ConnectToController() {
    mainPort_.close();
    detector_ = std::make_unique<Detector>();
    Detector& detector = *detector_;

    view_.showDetectionWindow(detector);
    emit mainWindowEnabled(false);

    // Wait for the verdict, or for the scan to end without one (a failed probe, the
    // detection window closed by the user): either way the window must come back.
    if (detector.verdict().ConnectStatus == DetectionStatus::None && !detector.finished()) {
        QEventLoop loop;
        auto quit = [&] { loop.quit(); };
        const auto c = connect(&detector, &Detector::scanFinished, &loop, quit);
        loop.exec();
        disconnect(c);
    }
    for (int i = 0; i < 8; ++i)
        pumpEvents();

    const DetectionVerdict verdict = detector.verdict();
    emit mainWindowEnabled(true);
    pumpEvents();

    if (verdict.ConnectStatus != DetectionStatus::Found) {
        emit captionChanged(texts::kNotConnected);
        pumpEvents();
        // The scan ended without a verdict only when it was cancelled or a port
        // refused a rate: then there is nothing to advise.
        view_.showMessage(verdict.ConnectStatus == DetectionStatus::NothingFound
                              ? texts::kConnectFailed + u'\n' + connectAdvice(detector.seen())
                              : texts::kConnectFailed);
    } else {
        view_.showMessage(texts::kConnectOk + verdict.VodBaud);
        openMainPortAt(*verdict.FoundPort);
    }
    emit mainWindowShown();
}

void Controller::openMainPortAt(int portNumber, bool requestVersion) {
    mainPort_.close();
    mainPort_.setPortTable(readAllSettings(kSettingsFile));
    mainPort_.OpenPort(portNumber, commands::kMainLine);
    emit captionChanged(texts::kConnected);
    DelayMs(commands::kVersionRequestDelayMs);
    if (requestVersion)
        mainPort_.SendHex(commands::kVersionRequest);
}

void Controller::openMainPortOnDevice(const QString& device, bool requestVersion) {
    mainPort_.close();
    mainPort_.setDevicePath(device);
    mainPort_.OpenPort(0, commands::kMainLine);
    emit captionChanged(texts::kConnected);
    DelayMs(commands::kVersionRequestDelayMs);
    if (requestVersion)
        mainPort_.SendHex(commands::kVersionRequest);
}

void Controller::sendRelease() {
    closing_ = true;
    receiveIdleTimer_.stop();
    mainPort_.SendAndCollect(commands::kRelease, commands::kShortWaitMs);
    mainPort_.SendAndCollect(commands::kRelease, commands::kShortWaitMs);
    mainPort_.close();
}

} // namespace hb362
