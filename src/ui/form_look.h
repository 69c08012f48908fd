#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QRect;
class QWidget;

namespace hb362 {

// What the main window's frames have in common: their colours, their plain labels and
// where the spare controls lie.

inline const QColor kGreen{0, 255, 0};
inline const QColor kBoxGrey{224, 224, 224};
inline const QColor kCaptionColor{64, 64, 0};
inline const QColor kNumberColor{128, 128, 128};
inline const QColor kFrameCaptionColor{0, 0, 255};

// The spare controls (selector 0, entry 0, ...) lie below the bottom of the client
// area, in the window's twips.
constexpr int kSpareTop = 10800;

// A label that shows its text as it is: labels show outside texts (names, codes,
// versions), never as markup.
QLabel* plainLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect);

void setTextColor(QWidget* widget, const QColor& color);

} // namespace hb362
