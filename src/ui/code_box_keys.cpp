/*
 * Turns key presses into character codes and decides which of those codes a code box takes.
 */
#include "code_box_keys.h"

#include <QKeyEvent>

namespace hb362 {

int typedCharacter(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return -1;
    case Qt::Key_Backspace:
        // Ctrl+Backspace gives 127, which codeBoxAccepts() refuses, so only plain Backspace gets
        // through.
        return (mods & Qt::ControlModifier) ? 127 : 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    // Ctrl with a letter types a control character whatever text the platform sends.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    // Ctrl together with Alt falls through to here; only the first UTF-16 unit of the text counts.
    const QString text = event.text();
    if (text.isEmpty())
        return -1;
    return text.at(0).unicode();
}

bool codeBoxAccepts(int c, bool keyboardPage) {
    if (keyboardPage)
        return false;
    // Escape (27) and Ctrl+Backspace (127) are refused, while Ctrl+C gives 3 and Ctrl+V gives 22.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 8 ||
           c == 13 || c == ' ' || c == 3 || c == 22;
}

} // namespace hb362
