#pragma once

#include <QWidget>

class QPainter;

namespace hb362 {

// The picture of the 104-key keyboard under the key picker's markers: black outlines and
// short labels on white, drawn from the same table as the markers so every key lies
// under its marker. Pixels, 615 x 176, origin at the drawing's top left.
void paintKeyboardDrawing(QPainter& painter);

// Image1: paints the drawing itself, so it stays sharp on high-DPI screens.
class KeyboardDrawing : public QWidget {
  public:
    explicit KeyboardDrawing(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace hb362
