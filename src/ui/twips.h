#pragma once

#include <QRect>
#include <QtGlobal>

namespace hb362 {

// The window is laid out in twips: 15 twips are one pixel at 96 dpi; Qt scales the
// pixels on high-DPI screens.
constexpr int kTwipsPerPixel = 15;

inline int tw(int twips) {
    return qRound(double(twips) / kTwipsPerPixel);
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

} // namespace hb362
