#pragma once

#include <QString>

namespace hb362 {

class Detector;
struct UnsendableCode;

// What the protocol sequences ask of the window that runs them. The main window
// implements it; the command-line tool has a console version.
class ControllerView {
  public:
    virtual ~ControllerView() = default;

    // A message box with an OK button only; returns once the user has closed it.
    // Events keep running while it is open.
    virtual void showMessage(const QString& text) = 0;

    // Connecting: show the detection window, which runs detector's scan after it has
    // loaded and unloads itself at the end of the scan (or when the user closes it,
    // after detector.cancel()).
    virtual void showDetectionWindow(Detector& detector) = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // The window caption: the application title followed by suffix.
    virtual void setCaptionSuffix(const QString& suffix) = 0;
    virtual void showMainWindow() = 0;

    // The transfer lock: text boxes, buttons, combos and the window's timers follow
    // enabled, pumping events once per control.
    virtual void SetControlsEnabled(bool enabled) = 0;
    // After a successful upload: ShowPage(1), then the selector click of page 1.
    virtual void showUploadedSet() = 0;
    // The download refuses a code that cannot be sent; the window names it.
    virtual void showDownloadRefused(const UnsendableCode& code) = 0;

    // Messages the controller sends by itself.
    virtual void showInfraredCode(const QString& tail) = 0;
    virtual void showWallPanelCode(const QString& tail) = 0;
    virtual void showVersion(const QString& version) = 0;
};

} // namespace hb362
