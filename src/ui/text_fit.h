#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace hb362 {

// A text and the width in pixels it must be drawn in, whole.
struct TextRoom {
    QString text;
    int room = 0;
};

// The font itself when every text fits its room, or else the same font half a point
// smaller at a time, down to 6 points, until all fit. The window's places are fixed
// in twips, while fonts differ between machines: the Latin letters of a CJK font are
// often wider than the places were made for.
QFont fittingFont(const QFont& font, const QList<TextRoom>& texts);

} // namespace hb362
