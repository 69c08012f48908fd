#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <functional>

class QStyle;
class QWidget;

namespace hb362 {

// How a window's form is drawn on the screen it is on: smaller by `factor` where the
// form as laid out does not fit, and scrolled where even the smallest readable form
// does not.
struct FormFit {
    qreal factor = 1.0;
    bool scrolls = false;
};

// The smallest font of a form is drawn no smaller than this, in pixels: below it the
// Chinese characters can no longer be read.
constexpr qreal kSmallestTextPixels = 9.0;

// The factor for a form whose client area is `client` pixels (as laid out), in a
// window whose frame adds `frameHeight` (the title bar and the borders), on a screen
// whose available area is `available`: 1 where the window fits, else the largest
// factor (to a thousandth, rounded down) at which it fits, but never so small that
// a font of `smallestFontPixels` falls under kSmallestTextPixels; there it scrolls.
FormFit fitForm(QSize available, QSize client, int frameHeight, qreal smallestFontPixels);

// Keeps a top-level window's form inside the available area of its screen. The form
// is the window and the controls placed on it by hand: its direct children, and the
// children of its group boxes and of its key picker. Where the form must be smaller,
// every one of their places and sizes and every font set on them is scaled by one
// factor (edges rounded, so neighbours keep their gaps), so are the marks of radio
// buttons and check boxes and the gap to their texts, and `refit` runs to fit the
// texts to their new places. A form that fits is never touched. A control the program
// moves later is scaled from where it was put.
class ScreenFit : public QObject {
    Q_OBJECT
  public:
    // `form` has its fixed size as laid out; fits it at once to the screen it will
    // show on, again when it shows, when it moves to another screen and when that
    // screen's available area changes. On its first show it is moved inside that area.
    explicit ScreenFit(QWidget* form, std::function<void()> refit = {});

    qreal factor() const { return fit_.factor; }
    bool scrolls() const { return fit_.scrolls; }
    // The form's client size as laid out, before any scaling.
    QSize layoutSize() const { return layoutSize_; }
    // The area that scrolls the form, while it does.
    QScrollArea* scrollArea() const { return area_; }

    // Fits the form to the screen it is on now.
    void fitToScreen();
    // Fits the form to an available area with a frame of `frameHeight` pixels.
    void fitTo(QSize available, int frameHeight);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Place {
        QPointer<QWidget> control; // gone when the program deletes it
        QRectF base;               // pixels at factor 1, in the parent
        QRect placed;              // where it was last put
        bool fixedSize = false;
        bool hasFont = false;
        QFont font; // at factor 1
    };

    QWidget* form_;
    std::function<void()> refit_;
    QSize layoutSize_;
    QFont formFont_;
    FormFit fit_;
    QSize room_; // the window's largest client area on its screen, when last fitted
    qreal smallestFontPixels_ = 0;
    QHash<QWidget*, Place> places_;
    QPointer<QScrollArea> area_;
    QStyle* marksStyle_ = nullptr; // the scaled marks of radio buttons and check boxes
    QWidget* content_ = nullptr;
    bool watchingScreen_ = false;
    bool placedOnScreen_ = false;
    QMetaObject::Connection screenArea_;

    QList<QWidget*> placedControls() const;
    void learnPlaces();
    void apply(FormFit fit, QSize room);
    void setScrolling(bool on);
    void scaleMarks(qreal factor);
    int frameHeight() const;
    void keepOnScreen();
    void watchAvailableArea();
};

} // namespace hb362
