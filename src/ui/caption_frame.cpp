/*
 * Paints a group box as an etched frame whose top line is broken by the caption. borderRect()
 * lowers the border by half a text line when there is a caption. paintEvent() clips the caption's
 * rectangle out, draws the border, then draws the text into that gap.
 */
#include "caption_frame.h"

#include <QPainter>
#include <qdrawutil.h>

namespace hb362 {

namespace {
constexpr int kCaptionLeft = 6; // where the gap in the top line begins
constexpr int kCaptionPad = 2;  // blank on either side of the caption
} // namespace

QRect CaptionFrame::borderRect() const {
    // With a 16-pixel font the border begins at y = 8, level with the caption's middle.
    const int top = title().isEmpty() ? 0 : fontMetrics().height() / 2;
    return rect().adjusted(0, top, 0, 0);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QString caption = title();
    QRect captionRect;
    if (!caption.isEmpty()) {
        captionRect =
            QRect(kCaptionLeft, 0, fontMetrics().horizontalAdvance(caption) + 2 * kCaptionPad,
                  fontMetrics().height());
        painter.setClipRegion(QRegion(rect()).subtracted(captionRect));
    }
    qDrawShadeRect(&painter, borderRect(), palette(), true, 1);
    if (caption.isEmpty())
        return;
    painter.setClipping(false);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

} // namespace hb362
