#include "rename_box_filter.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>

namespace hb362 {

bool isRefusedEditKey(const QKeyEvent& event) {
    for (QKeySequence::StandardKey key :
         {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Undo})
        if (event.matches(key))
            return true;
    // The bindings differ between platforms and desktop themes; these ask for the
    // same things on every one of them.
    const Qt::KeyboardModifiers mods =
        event.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event.key()) {
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_Z:
        return mods == Qt::ControlModifier;
    case Qt::Key_Delete:
        return mods == Qt::ShiftModifier;
    case Qt::Key_Insert:
        return mods == Qt::ControlModifier || mods == Qt::ShiftModifier;
    case Qt::Key_Backspace:
        return mods == Qt::AltModifier;
    case Qt::Key_Cut:
    case Qt::Key_Copy:
    case Qt::Key_Paste:
    case Qt::Key_Undo:
        return true;
    default:
        return false;
    }
}

bool RenameBoxFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ContextMenu:
        return true;
    case QEvent::ShortcutOverride:
        // Claimed as a key press so no shortcut of the window acts on it; the press
        // that follows is then dropped below.
        if (isRefusedEditKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (isRefusedEditKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // A middle click pastes the selection on X11.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void refuseEditRequests(QLineEdit* box) {
    // Right presses stay with the box (its own menu is shown by the window) and no
    // context menu is asked of it or of its parents.
    box->setContextMenuPolicy(Qt::PreventContextMenu);
    box->setAcceptDrops(false);
    box->setDragEnabled(false);
    box->installEventFilter(new RenameBoxFilter(box));
}

} // namespace hb362
