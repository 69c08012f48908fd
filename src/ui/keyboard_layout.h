#pragma once

#include <QRect>

namespace hb362 {

// Where key k sits on the key picker, in twips relative to the picker. The marker is the
// key's hot zone; the key is its outline in the keyboard drawing, which holds the marker
// (give or take the 20-twip slips of the two navigation markers that the window's fixed
// positions put off their column).
struct KeyPlace {
    QRect marker;
    QRect key;
};

// Key 1..104; 0 gives the spare marker on the picker's bottom edge and an empty key.
// Anything else gives two empty rects.
KeyPlace keyPlace(int key);

// The drawing Image1 inside the picker.
inline constexpr QRect kDrawingTwips{120, 0, 9225, 2640};

} // namespace hb362
