/*
 * Ties a parameter set, a console view and a controller into one session, and routes stop requests
 * to a handler set with onStop or, when there is none, to the interruption path. The constructor
 * wires the view to the controller before any connection. Release runs from the destructor and may
 * run earlier; it sends only while the port is open and not already closing. An interruption
 * prints which step stopped and what the controller holds, releases, then ends the process without
 * unwinding.
 */
#include "controller_session.h"

#include "connect.h"
#include "output.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace hb362::cli {

ControllerSession::ControllerSession(bool printReports) : controller_(set_, view_) {
    view_.setPrintReports(printReports);
    view_.attach(controller_);
    QObject::connect(&stop_, &StopSignals::stopRequested, &controller_, [this](int request) {
        if (stopHandler_)
            stopHandler_(request);
        else
            interrupted(request);
    });
}

ControllerSession::~ControllerSession() {
    release();
}

int ControllerSession::connect(const Options& options, bool requestVersion) {
    return connectController(controller_, options, requestVersion);
}

void ControllerSession::setStep(const QString& step, Holds holds) {
    step_ = step;
    holds_ = holds;
}

void ControllerSession::release() {
    if (controller_.mainPort().isOpen() && !controller_.closing())
        controller_.sendRelease();
}

void ControllerSession::interrupted(int request) {
    // The release under way is all that is left to do; it ends the program itself.
    if (controller_.closing())
        return;
    QString what;
    // The port is checked first, so a port that never opened reports that nothing was sent,
    // whatever holds_ says.
    if (!controller_.mainPort().isOpen())
        what = QCoreApplication::translate("hb362-cli", "nothing was sent to the controller");
    else if (holds_ == Holds::Partial)
        what = QCoreApplication::translate(
            "hb362-cli", "the controller may hold part of the new set and part of its "
                         "old one; download the file again");
    else if (holds_ == Holds::Whole)
        what = QCoreApplication::translate("hb362-cli", "the controller holds the whole new set");
    else
        what = QCoreApplication::translate("hb362-cli", "the controller's set was not changed");
    printMessage(QCoreApplication::translate("hb362-cli", "%1 was interrupted by %2: %3")
                     .arg(step_, QString::fromLatin1(stopRequestName(request)), what));
    release();
    // No unwinding: the interrupted sequence must not resume and send anything more.
    std::fflush(nullptr);
    // fflush above matters because _Exit skips the flushing of stdio buffers that a normal exit
    // does.
    std::_Exit(stopExitStatus(request));
}

} // namespace hb362::cli
