#pragma once

#include <QRect>

namespace hb362 {

// What a key's face shows: its text, or a symbol drawn in its place.
enum class KeySymbol { Text, WinLogo, MenuList, ArrowUp, ArrowLeft, ArrowDown, ArrowRight };

// One key of the on-screen keyboard (its name is KeyName()). Places are twips relative
// to the picker: the marker is the key's hot zone; the key is its outline in the
// keyboard drawing, which holds the marker (give or take the 20-twip slips of the two
// navigation markers that the window's fixed positions put off their column).
struct KeyboardKey {
    QRect marker;
    QRect key;
    const char* text = ""; // printed on the face
    KeySymbol symbol = KeySymbol::Text;
};

// Key 1..104; 0 gives the spare marker on the picker's bottom edge and an empty key.
// Anything else gives an empty key with empty rects.
const KeyboardKey& keyboardKey(int key);

// The drawing Image1 inside the picker.
inline constexpr QRect kDrawingTwips{120, 0, 9225, 2640};

} // namespace hb362
