#include "connect.h"

#include "console.h"
#include "exit_codes.h"
#include "params/code_text.h"
#include "protocol/controller.h"
#include "protocol/detector.h"
#include "serial/port_table.h"

namespace hb362::cli {

namespace {

// One port at the seven rates, with the probe and log lines of the full scan.
std::optional<FoundController> probeOnePort(Detector& detector, int portNumber) {
    SerialLink& port = detector.port();
    port.setSettings(QStringLiteral("9600,n,8,2"));
    port.clearInput();
    port.clearOutput();
    port.setInputBufferSize(1024);
    port.setPortNumber(portNumber);
    if (!port.open()) {
        printMessage(openFailureText(portNumber, port.lastOpenFailure(), port.lastOpenError()));
        return std::nullopt;
    }
    for (const QString& rate : baudTexts()) {
        if (detector.botelv自动检测(rate, portNumber))
            return FoundController{portNumber, rate};
    }
    port.close();
    return std::nullopt;
}

QString where(int portNumber) {
    const QString device = portDevice(portNumber);
    return device.isEmpty() ? QStringLiteral("port %1").arg(portNumber)
                            : QStringLiteral("port %1 (%2)").arg(portNumber).arg(device);
}

} // namespace

std::optional<FoundController> scanForController(ReceiveBuffers& buffers, std::optional<int> only) {
    Detector detector(buffers);
    std::optional<FoundController> found;
    {
        ScanLog log(detector);
        if (only) {
            found = probeOnePort(detector, *only);
        } else {
            detector.OpenPortNum_自动连接();
            const DetectionVerdict& verdict = detector.verdict();
            if (verdict.ConnectStatus == u"ok")
                found = FoundController{verdict.FoundPort.toInt(), verdict.VodBaud};
        }
    }
    if (!found) {
        printMessage(only ? QStringLiteral("no controller answered on port %1").arg(*only)
                          : QStringLiteral("no controller answered on ports %1 to %2")
                                .arg(kFirstPortNumber)
                                .arg(kLastPortNumber));
    }
    return found;
}

int connectController(Controller& controller, std::optional<int> port, bool requestVersion) {
    if (!port) {
        const auto found = scanForController(controller.buffers());
        if (!found)
            return kExitNoController;
        printMessage(QStringLiteral("controller on %1, answering at %2 baud")
                         .arg(where(found->port), found->baud));
        port = found->port;
    }
    controller.connectToPort(*port, requestVersion);
    SerialLink& link = controller.mainPort();
    if (!link.isOpen()) {
        printMessage(openFailureText(*port, link.lastOpenFailure(), link.lastOpenError()));
        return kExitNoController;
    }
    return kExitDone;
}

} // namespace hb362::cli
