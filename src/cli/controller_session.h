#pragma once

#include "console_view.h"
#include "options.h"
#include "stop_signals.h"

#include "params/parameter_set.h"
#include "protocol/controller.h"

#include <QString>
#include <functional>

namespace hb362::cli {

// A command's hold on the controller, from the scan to the release. Whatever way the
// command ends, the controller gets "F5 04 " twice and the port is closed: on return
// when this goes, and on SIGINT, SIGTERM or SIGHUP at once, from inside whatever wait
// is running. A request to stop prints a line saying what was interrupted and what
// the controller may hold now, sends the release and ends the process with 128 plus
// the signal's number, so nothing of the interrupted sequence runs on.
//
//     ControllerSession session;
//     if (const int status = session.connect(options, false))
//         return status;
//     session.setStep(QStringLiteral("upload"), ControllerSession::Holds::Unchanged);
//     ... session.controller().ReadAllFromController() ...
class ControllerSession {
  public:
    // What the controller's set is, were the step under way interrupted now.
    enum class Holds {
        Unchanged, // nothing was written to it
        Partial,   // a download had begun: it may hold part of the new set
        Whole,     // a download went through: it holds the new set
    };

    explicit ControllerSession(bool printReports = false);
    ~ControllerSession();
    ControllerSession(const ControllerSession&) = delete;
    ControllerSession& operator=(const ControllerSession&) = delete;

    // connectController() on this session's controller; stop requests are caught
    // from the scan on.
    int connect(const Options& options, bool requestVersion);

    ParameterSet& set() { return set_; }
    Controller& controller() { return controller_; }

    // Names the step now under way ("the upload", "the download") for the line an
    // interruption prints.
    void setStep(const QString& step, Holds holds);

    // A request to stop goes to handler instead (a listener that ends quietly); an
    // empty handler restores the interruption.
    void onStop(std::function<void(int request)> handler) { stopHandler_ = std::move(handler); }

    // Sends the release now if the port is open and it has not been sent.
    void release();

  private:
    void interrupted(int request);

    ParameterSet set_;
    ConsoleView view_;
    Controller controller_;
    StopSignals stop_;
    QString step_ = QStringLiteral("the connection");
    Holds holds_ = Holds::Unchanged;
    std::function<void(int)> stopHandler_;
};

} // namespace hb362::cli
