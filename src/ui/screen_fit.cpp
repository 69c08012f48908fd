/*
 * Shrinks a hand-placed form to fit the screen's available area, or scrolls it when shrinking
 * would make text too small. fitForm chooses a scale factor and whether to scroll. ScreenFit
 * records each control's unscaled rectangle and explicit font, then apply rescales geometry, fonts
 * and check/radio marks from those records. It also moves the children between the form and a
 * scroll area's content widget. The filter on the form's Show event starts watching the screen and
 * its available area, refits, and on the first show moves the window back onto the screen.
 */
#include "screen_fit.h"

#include "key_picker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace hb362 {

namespace {

QRect scaledRect(const QRectF& base, qreal factor) {
    // Edge by edge, so that controls side by side keep their gap whatever the rounding.
    const int left = qRound(base.left() * factor);
    const int top = qRound(base.top() * factor);
    const int right = qRound((base.left() + base.width()) * factor);
    const int bottom = qRound((base.top() + base.height()) * factor);
    // Example: base left 10.4, width 20, factor 0.5 gives left qRound(5.2)=5 and right
    // qRound(15.2)=15, so the width is 10.
    return QRect(left, top, right - left, bottom - top);
}

QFont scaledFont(const QFont& font, qreal factor) {
    QFont scaled = font;
    // Point size is preferred; a pixel-sized font keeps at least one pixel, and a font with
    // neither set comes back unchanged.
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, qRound(font.pixelSize() * factor)));
    return scaled;
}

// Controls whose children are placed by hand too (the rest place their own parts).
bool holdsPlacedControls(const QWidget* widget) {
    return qobject_cast<const QGroupBox*>(widget) || qobject_cast<const KeyPicker*>(widget);
}

// The application's style with the marks of radio buttons and check boxes, and the gap
// between a mark and its text, scaled: the room left for a text scales with its control.
class ScaledMarksStyle : public QProxyStyle {
  public:
    explicit ScaledMarksStyle(qreal factor)
        : QProxyStyle(QApplication::style()->name()), factor_(factor) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            // Kept at one pixel or more, so a strong shrink never makes a mark vanish.
            return std::max(1, qRound(base * factor_));
        default:
            return base;
        }
    }

  private:
    qreal factor_;
};

bool hasMark(const QWidget* widget) {
    return qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QCheckBox*>(widget);
}

} // namespace

FormFit fitForm(QSize available, QSize client, int frameHeight, qreal smallestFontPixels) {
    const QSize room(available.width(), available.height() - frameHeight);
    if (client.isEmpty() || (client.width() <= room.width() && client.height() <= room.height()))
        return {};
    qreal factor =
        std::min(qreal(room.width()) / client.width(), qreal(room.height()) / client.height());
    // Rounded down, so the scaled client area (edges rounded) is never larger than the room.
    factor = std::floor(factor * 1000) / 1000;
    const qreal smallest =
        smallestFontPixels > kSmallestTextPixels ? kSmallestTextPixels / smallestFontPixels : 1.0;
    if (factor < smallest)
        return {smallest, true};
    return {factor, false};
}

ScreenFit::ScreenFit(QWidget* form, std::function<void()> refit)
    : QObject(form), form_(form), refit_(std::move(refit)), layoutSize_(form->size()),
      formFont_(form->font()) {
    form_->installEventFilter(this);
    fitToScreen();
}

QList<QWidget*> ScreenFit::placedControls() const {
    QList<QWidget*> controls;
    // While scrolling, the controls live in content_ and no longer in the form.
    QList<QWidget*> holders{content_ ? content_ : form_};
    while (!holders.isEmpty()) {
        const QWidget* holder = holders.takeFirst();
        for (QObject* child : holder->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow() || widget == area_)
                continue;
            controls.append(widget);
            if (holdsPlacedControls(widget))
                holders.append(widget);
        }
    }
    return controls;
}

void ScreenFit::learnPlaces() {
    // Entries whose control has been destroyed are dropped before the new controls are added.
    places_.removeIf([](const auto& entry) { return entry.value().control.isNull(); });
    const qreal f = fit_.factor;
    for (QWidget* control : placedControls()) {
        auto found = places_.find(control);
        if (found == places_.end()) {
            Place place;
            place.control = control;
            place.fixedSize = control->minimumSize() == control->maximumSize();
            place.hasFont = control->testAttribute(Qt::WA_SetFont);
            if (place.hasFont)
                place.font = scaledFont(control->font(), 1 / f);
            found = places_.insert(control, place);
        }
        // Put there by the program since the last scaling (or never scaled yet).
        if (control->geometry() != found->placed) {
            const QRect at = control->geometry();
            // The rectangle is turned back into unscaled units, so a move made by the program at
            // factor 0.5 to x=100 is recorded as base x=200.
            found->base = QRectF(at.x() / f, at.y() / f, at.width() / f, at.height() / f);
            found->placed = at;
        }
    }
}

int ScreenFit::frameHeight() const {
    QStyleOptionTitleBar option;
    option.initFrom(form_);
    option.titleBarFlags = form_->windowFlags();
    const int title = form_->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, form_);
    // Once on show the window system tells the real frame.
    const int real = form_->isVisible() ? form_->frameGeometry().height() - form_->height() : 0;
    // Before the window is shown the real frame is 0, so the style's title bar height serves as
    // the estimate.
    return std::max(title, real);
}

void ScreenFit::fitToScreen() {
    if (const QScreen* screen = form_->screen())
        fitTo(screen->availableGeometry().size(), frameHeight());
}

void ScreenFit::fitTo(QSize available, int frameHeight) {
    // Measured only once, by undoing the current factor, so later refits judge against the
    // designed fonts.
    if (smallestFontPixels_ <= 0) {
        // The fonts as laid out: the smallest sets how far the form may shrink.
        const qreal pixelsPerPoint = form_->logicalDpiY() / 72.0;
        const auto pixels = [&](const QFont& font) {
            return font.pointSizeF() > 0 ? font.pointSizeF() * pixelsPerPoint
                                         : qreal(font.pixelSize());
        };
        smallestFontPixels_ = pixels(scaledFont(form_->font(), 1 / fit_.factor));
        for (QWidget* control : placedControls())
            smallestFontPixels_ =
                std::min(smallestFontPixels_, pixels(scaledFont(control->font(), 1 / fit_.factor)));
    }
    const QSize room(available.width(), available.height() - frameHeight);
    apply(fitForm(available, layoutSize_, frameHeight, smallestFontPixels_), room);
}

void ScreenFit::apply(FormFit fit, QSize room) {
    // As it is: a form that fits is never touched, nor one scrolled in the same room.
    if (fit.factor == fit_.factor && fit.scrolls == fit_.scrolls && (!fit.scrolls || room == room_))
        return;
    room_ = room;
    // Must run before the geometry changes below, or moves made by the program since the last
    // scaling would be lost.
    learnPlaces();
    const qreal f = fit.factor;
    form_->setFont(f == 1 ? formFont_ : scaledFont(formFont_, f));
    for (auto it = places_.begin(); it != places_.end(); ++it) {
        QWidget* control = it->control;
        const QRect rect = scaledRect(it->base, f);
        if (it->fixedSize)
            control->setFixedSize(rect.size());
        control->setGeometry(rect);
        // The geometry actually taken is recorded, which may differ from rect under constraints,
        // so learnPlaces does not mistake it for a move by the program.
        it->placed = control->geometry();
        if (it->hasFont)
            control->setFont(scaledFont(it->font, f));
    }
    scaleMarks(f);
    fit_ = fit;

    const QSize client = scaledRect(QRectF(QPointF(0, 0), QSizeF(layoutSize_)), f).size();
    setScrolling(fit.scrolls);
    if (area_) {
        content_->setFixedSize(client);
        // The window fills the room, with a scroll bar for each side that does not fit.
        const int bar = form_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
        QSize window = client;
        // A vertical bar takes width and a horizontal bar takes height. The third test covers a
        // horizontal bar that pushes the height over: room 800x600, client 900x590 and bar 17 give
        // 917x607.
        if (window.height() > room.height())
            window.rwidth() += bar;
        if (window.width() > room.width())
            window.rheight() += bar;
        if (window.height() > room.height() && window.width() == client.width())
            window.rwidth() += bar;
        // Never larger than the room, and never empty.
        form_->setFixedSize(window.boundedTo(room).expandedTo(QSize(1, 1)));
        area_->setGeometry(form_->rect());
    } else {
        form_->setFixedSize(client);
    }
    if (refit_)
        refit_();
}

void ScreenFit::scaleMarks(qreal factor) {
    QStyle* old = marksStyle_;
    // At factor 1 the marks go back to the application style, so no proxy is needed.
    marksStyle_ = factor == 1 ? nullptr : new ScaledMarksStyle(factor);
    if (marksStyle_)
        marksStyle_->setParent(this);
    for (auto it = places_.cbegin(); it != places_.cend(); ++it)
        if (hasMark(it->control))
            it->control->setStyle(marksStyle_); // none: the application's again
    // Deleted only after every mark control has left it.
    delete old;
}

void ScreenFit::setScrolling(bool on) {
    if (on == !area_.isNull())
        return;
    QWidget* from = on ? form_ : content_;
    QScrollArea* oldArea = area_;
    if (on) {
        area_ = new QScrollArea(form_);
        area_->setObjectName(QStringLiteral("formScroll"));
        area_->setFrameShape(QFrame::NoFrame);
        // Tab goes from control to control as before; the area follows the focus.
        area_->setFocusPolicy(Qt::NoFocus);
        content_ = new QWidget;
        content_->setObjectName(QStringLiteral("formContent"));
    }
    QWidget* to = on ? content_ : form_;
    // In their stacking order, each as shown or hidden as it was.
    const QObjectList children = from->children();
    for (QObject* child : children) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || widget == area_)
            continue;
        const bool hidden = widget->isHidden();
        // setParent hides the widget, so its earlier visibility is restored on the next line.
        widget->setParent(to);
        widget->setVisible(!hidden);
    }
    if (on) {
        area_->setWidget(content_);
        area_->show();
    } else {
        // The children were moved back to the form first, so only the empty content widget goes
        // with the area.
        delete oldArea; // and the content with it
        content_ = nullptr;
    }
}

void ScreenFit::keepOnScreen() {
    const QScreen* screen = form_->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = form_->frameGeometry();
    if (available.contains(frame))
        return;
    const int x = std::clamp(frame.x(), available.left(),
                             std::max(available.left(), available.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - frame.height()));
    form_->move(x, y);
}

void ScreenFit::watchAvailableArea() {
    // The taskbar moved, or the screen's scaling changed while the window is on it.
    disconnect(screenArea_);
    if (QScreen* screen = form_->screen())
        screenArea_ =
            connect(screen, &QScreen::availableGeometryChanged, this, [this] { fitToScreen(); });
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_ && event->type() == QEvent::Show) {
        // The native window and its screenChanged signal exist only once the form is shown, so
        // this is connected on the first show that has a native window.
        if (!watchingScreen_ && form_->windowHandle()) {
            watchingScreen_ = true;
            connect(form_->windowHandle(), &QWindow::screenChanged, this, [this] {
                watchAvailableArea();
                fitToScreen();
            });
            watchAvailableArea();
        }
        fitToScreen();
        // Moved back onto the screen on the first show only; later shows keep wherever the user
        // put the window.
        if (!placedOnScreen_) {
            placedOnScreen_ = true;
            keepOnScreen();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace hb362
