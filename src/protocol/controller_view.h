#pragma once

#include <QString>

namespace hb362 {

class Detector;

// What a protocol sequence must ask of whoever shows it and wait for: a message box
// closed, the detection window run, the controls locked. The main window implements
// it; hb362-cli has a console version. Everything else the controller tells (its
// reports, the caption, the uploaded set, progress) goes out as signals of Controller.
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

    // The transfer lock: text boxes, buttons, combos and the window's timers follow
    // enabled, pumping events once per control.
    virtual void SetControlsEnabled(bool enabled) = 0;
};

} // namespace hb362
