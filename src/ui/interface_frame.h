#pragma once

#include "caption_frame.h"

#include <QColor>
#include <array>

class QRadioButton;

namespace hb362 {

// FrameInterface, the top of the window: the page selectors Option接口(1..7), the
// chosen one green, and the spare selector 0 out of sight below the window.
class InterfaceFrame : public CaptionFrame {
    Q_OBJECT
  public:
    explicit InterfaceFrame(QWidget* parent);

    // The selector of page is checked and green, the others show the button face.
    void choosePage(int page);
    void setSelectorColor(int page, const QColor& color);

    // The selectors' font: the frame's own, or smaller where a caption would not fit
    // its place. Again after every change of the places' scale.
    void fitCaptions();

  signals:
    void selectorClicked(int page);

  private:
    std::array<QRadioButton*, 8> selectors_{};
};

} // namespace hb362
