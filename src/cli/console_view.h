#pragma once

#include "protocol/controller_view.h"

#include <QString>

namespace hb362 {
class Controller;
struct UnsendableCode;
} // namespace hb362

namespace hb362::cli {

// The protocol's view on a console: message boxes become lines on standard error,
// the detection window becomes a scan run at once with its log printed, and the
// controller's own reports become result lines when asked for.
class ConsoleView : public ControllerView {
  public:
    // Takes the controller's reports and its refusals, and lets the lock hold its timer.
    void attach(Controller& controller);
    // Print infrared, wall-panel and version reports on standard output.
    void setPrintReports(bool on) { printReports_ = on; }

    void showMessage(const QString& text) override;
    void showDetectionWindow(Detector& detector) override;
    void SetControlsEnabled(bool enabled) override;

  private:
    void showDownloadRefused(const UnsendableCode& code);
    void showInfraredCode(const QString& tail);
    void showWallPanelCode(const QString& tail);
    void showVersion(const QString& version);
    void report(const QString& kind, const QString& text);

    Controller* controller_ = nullptr;
    bool printReports_ = false;
};

} // namespace hb362::cli
