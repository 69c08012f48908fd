#include "ui/keyboard_drawing.h"

#include "params/key_names.h"
#include "ui/keyboard_layout.h"
#include "ui/twips.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <array>

namespace hb362 {

namespace {

const QPoint kOrigin(tw(kDrawingTwips.left()), tw(kDrawingTwips.top()));

// Twips of the picker to pixels of the drawing, edge by edge so neighbouring keys keep
// an even gap whatever the rounding.
QRect toDrawing(const QRect& twips) {
    const QPoint topLeft(tw(twips.left()), tw(twips.top()));
    const QPoint bottomRight(tw(twips.left() + twips.width()) - 1,
                             tw(twips.top() + twips.height()) - 1);
    return QRect(topLeft, bottomRight).translated(-kOrigin);
}

QFont labelFont(int pixelSize, bool condensed) {
    QFont font;
    if (condensed)
        font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Arial Narrow"),
                          QStringLiteral("Liberation Sans Narrow"), QStringLiteral("sans-serif")});
    else
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"),
                          QStringLiteral("Helvetica"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    if (condensed)
        font.setStretch(QFont::Condensed);
    font.setPixelSize(pixelSize);
    return font;
}

// Largest face that fits the key: single signs large enough that a dot or a comma
// still shows, words up to 10 px; long words on small keys go condensed before they go
// tiny.
QFont fittedFont(const QString& text, int room) {
    const int largest = text.size() == 1 ? 12 : 10;
    for (const bool condensed : {false, true}) {
        for (int size = largest; size >= 8; --size) {
            const QFont font = labelFont(size, condensed);
            if (QFontMetrics(font).horizontalAdvance(text) <= room)
                return font;
        }
    }
    return labelFont(7, true);
}

void drawWinLogo(QPainter& p, QPoint c) {
    // Four panes of a window, slightly skewed like the key's flag.
    const int s = 4;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            const QRect pane(c.x() - s - 1 + col * (s + 1), c.y() - s - 1 + row * (s + 1), s, s);
            p.fillRect(pane, Qt::black);
        }
    }
}

void drawMenuList(QPainter& p, QPoint c) {
    const QRect sheet(c.x() - 4, c.y() - 5, 8, 10);
    p.drawRect(sheet);
    for (int y = sheet.top() + 2; y < sheet.bottom(); y += 2)
        p.drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
}

void drawArrow(QPainter& p, QPoint c, KeySymbol which) {
    QPolygon head;
    switch (which) {
    case KeySymbol::ArrowUp:
        head << QPoint(c.x(), c.y() - 4) << QPoint(c.x() - 4, c.y() + 3)
             << QPoint(c.x() + 4, c.y() + 3);
        break;
    case KeySymbol::ArrowDown:
        head << QPoint(c.x(), c.y() + 4) << QPoint(c.x() - 4, c.y() - 3)
             << QPoint(c.x() + 4, c.y() - 3);
        break;
    case KeySymbol::ArrowLeft:
        head << QPoint(c.x() - 4, c.y()) << QPoint(c.x() + 3, c.y() - 4)
             << QPoint(c.x() + 3, c.y() + 4);
        break;
    default:
        head << QPoint(c.x() + 4, c.y()) << QPoint(c.x() - 3, c.y() - 4)
             << QPoint(c.x() - 3, c.y() + 4);
        break;
    }
    p.setBrush(Qt::black);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

} // namespace

void paintKeyboardDrawing(QPainter& p) {
    const QRect all = toDrawing(kDrawingTwips);
    p.save();
    p.fillRect(all, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k <= kKeyCount; ++k) {
        const KeyboardKey& place = keyboardKey(k);
        const QRect key = toDrawing(place.key);
        const QRect marker = toDrawing(place.marker);

        // One pixel of white on every side of the outline keeps neighbours apart.
        const QRect outline = key.adjusted(1, 1, -1, -1);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawRoundedRect(QRectF(outline).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        p.setRenderHint(QPainter::Antialiasing, false);

        // The label is centred on the marker, not on the outline, so that a wide key whose
        // marker sits off-centre still shows its label right under the marker.
        const QPoint centre = marker.center();
        switch (place.symbol) {
        case KeySymbol::Text: {
            const QString text = QString::fromLatin1(place.text);
            p.setFont(fittedFont(text, outline.width() - 3));
            QRect box(0, 0, marker.width(), marker.height());
            box.moveCenter(centre);
            p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
            break;
        }
        case KeySymbol::WinLogo:
            drawWinLogo(p, centre);
            break;
        case KeySymbol::MenuList:
            drawMenuList(p, centre);
            break;
        default:
            p.setRenderHint(QPainter::Antialiasing, true);
            drawArrow(p, centre, place.symbol);
            p.setRenderHint(QPainter::Antialiasing, false);
            break;
        }
    }
    p.restore();
}

KeyboardDrawing::KeyboardDrawing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image1"));
    setGeometry(twipsRect(kDrawingTwips.left(), kDrawingTwips.top(), kDrawingTwips.width(),
                          kDrawingTwips.height()));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyboardDrawing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Drawn as laid out, and scaled where the form is drawn smaller to fit the screen.
    const QSize laidOut = toDrawing(kDrawingTwips).size();
    if (size() != laidOut)
        p.scale(qreal(width()) / laidOut.width(), qreal(height()) / laidOut.height());
    paintKeyboardDrawing(p);
}

} // namespace hb362
