#pragma once

#include <QGroupBox>

namespace hb362 {

// A frame drawn the way the window's frames have always looked: an etched border
// whose top line runs through the middle of the caption, the caption in the frame's
// text colour over it. The border thus lies close to the top, above the controls the
// frame holds; a frame without caption has its border at its top edge.
class CaptionFrame : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

    // The border's rectangle, in the frame's coordinates.
    QRect borderRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace hb362
