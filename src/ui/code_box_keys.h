#pragma once

class QKeyEvent;

namespace hb362 {

// The character a key press types, as the code boxes judge it (Ctrl+letter gives its
// control character: Ctrl+C is 3, Ctrl+V 22); -1 for keys that type nothing
// (arrows, Delete, Home, Tab), which the filter never sees.
int typedCharacter(const QKeyEvent& event);

// Whether a code box lets a typed character through: hexadecimal digits, backspace,
// Enter, blank, copy and paste; on the keyboard page nothing.
bool codeBoxAccepts(int character, bool keyboardPage);

} // namespace hb362
