/*
 * Shrinks a font half a point at a time until every text's pixel advance fits its room, or until
 * another step would take it below six points.
 */
#include "text_fit.h"

#include <QFontMetrics>

namespace hb362 {

namespace {

constexpr qreal kSmallestPoints = 6.0;

bool allFit(const QFont& font, const QList<TextRoom>& texts) {
    const QFontMetrics metrics(font);
    for (const TextRoom& t : texts)
        if (metrics.horizontalAdvance(t.text) > t.room)
            return false;
    return true;
}

} // namespace

QFont fittingFont(const QFont& font, const QList<TextRoom>& texts) {
    QFont fitted = font;
    // Example: a 9-point font that never fits steps through 8.5, 8 and so on down to 6. A font
    // under 6.5 points is returned as it came. So is one sized in pixels, whose pointSizeF is -1.
    while (!allFit(fitted, texts) && fitted.pointSizeF() - 0.5 >= kSmallestPoints)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    return fitted;
}

} // namespace hb362
