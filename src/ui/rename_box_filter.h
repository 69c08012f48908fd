#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace hb362 {

// Keeps a text box to plain typing: it shows no context menu of its own and ignores
// cut, copy, paste, clear and undo requests, whichever way they arrive (shortcut,
// middle-button paste, drag and drop). Everything else, typing included, works as in
// any text box. The filter lives as long as the box.
void refuseEditRequests(QLineEdit* box);

// True for the key presses that ask a text box to cut, copy, paste or undo: the
// platform's bindings and the common ones of every platform (Ctrl+X/C/V/Z,
// Shift+Del, Ctrl+Ins, Shift+Ins, Alt+Backspace).
bool isRefusedEditKey(const QKeyEvent& event);

class RenameBoxFilter : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace hb362
