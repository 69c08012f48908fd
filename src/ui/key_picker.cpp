#include "ui/key_picker.h"

#include "params/key_names.h"
#include "ui/keyboard_drawing.h"
#include "ui/keyboard_layout.h"
#include "ui/twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

namespace hb362 {

namespace {

const QColor kPanelGrey(128, 128, 128);
const QColor kChosenRed(255, 0, 0);
const QColor kHoverMagenta(255, 0, 255);
const QString kMark = QStringLiteral("\u00A4");

QRect twipsRect(const QRect& twips) {
    return hb362::twipsRect(twips.left(), twips.top(), twips.width(), twips.height());
}

QFont markerFont() {
    QFont font;
    // SimSun where it exists; elsewhere another serif CJK face of the same build.
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("serif")});
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(21.75);
    return font;
}

void showMark(QLabel* marker, const QColor& colour) {
    QPalette palette = marker->palette();
    palette.setColor(QPalette::WindowText, colour);
    marker->setPalette(palette);
    marker->setText(kMark);
}

bool isKey(int key) {
    return key >= 1 && key <= kKeyCount;
}

} // namespace

KeyPicker::KeyPicker(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FramePS2show"));
    setFrameShape(QFrame::NoFrame);
    setFixedSize(tw(kWidthTwips), tw(kHeightTwips));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPanelGrey);
    setPalette(palette);

    // Created bottom to top: the drawing, the markers over it, the buttons over both.
    drawing_ = new KeyboardDrawing(this);
    drawing_->setMouseTracking(true);
    drawing_->installEventFilter(this);

    const QFont font = markerFont();
    for (int k = 0; k <= kKeyCount; ++k) {
        auto* marker = new QLabel(this);
        marker->setObjectName(QStringLiteral("Labelps2鼠标经过_%1").arg(k));
        marker->setGeometry(twipsRect(markerTwips(k)));
        marker->setTextFormat(Qt::PlainText);
        marker->setAlignment(Qt::AlignCenter);
        marker->setFont(font);
        // A click on a key must leave the focus (and the green) on the code box.
        marker->setFocusPolicy(Qt::NoFocus);
        // Blank markers are still the keys' hot zones: moves arrive without a button held.
        marker->setMouseTracking(true);
        marker->installEventFilter(this);
        markers_[k] = marker;
    }

    clear_ = new QPushButton(QStringLiteral("清除按键"), this);
    clear_->setObjectName(QStringLiteral("Command清除按键"));
    clear_->setGeometry(hb362::twipsRect(7320, 120, 975, 375));
    hide_ = new QPushButton(QStringLiteral("隐藏显示"), this);
    hide_->setObjectName(QStringLiteral("Command隐藏"));
    hide_->setGeometry(hb362::twipsRect(8400, 120, 975, 375));

    connect(clear_, &QPushButton::clicked, this, [this] {
        selectedKey_ = 0;
        fun鼠标经过(0, 0);
        emit clearClicked();
    });
    connect(hide_, &QPushButton::clicked, this, [this] { hide(); });

    // The window shows the picker only when a page-4 code box asks for it.
    hide();
}

QRect KeyPicker::markerTwips(int key) {
    return keyboardKey(key).marker;
}

void KeyPicker::setSelectedKey(int key) {
    selectedKey_ = isKey(key) ? key : 0;
}

void KeyPicker::fun鼠标经过(int hover, int selected) {
    for (int i = 1; i <= kKeyCount; ++i) {
        if (i != hover && i != selected)
            markers_[i]->setText(QString());
    }
    if (isKey(selected))
        showMark(markers_[selected], kChosenRed);
    // Drawn last, so a hovered chosen key shows magenta.
    if (isKey(hover))
        showMark(markers_[hover], kHoverMagenta);
}

QLabel* KeyPicker::marker(int key) const {
    return key >= 0 && key <= kKeyCount ? markers_[key] : nullptr;
}

QPushButton* KeyPicker::clearButton() const {
    return clear_;
}

QPushButton* KeyPicker::hideButton() const {
    return hide_;
}

QWidget* KeyPicker::drawing() const {
    return drawing_;
}

void KeyPicker::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    releaseCovered();
    QWidget* window = parentWidget();
    if (!window)
        return;
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (control == this || isAncestorOf(control) || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        // Covered whole; a control partly beside the picker can still be seen and used.
        if (geometry().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()))) {
            covered_.append({control, control->focusPolicy()});
            control->setFocusPolicy(Qt::NoFocus);
        }
    }
}

void KeyPicker::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    releaseCovered();
}

void KeyPicker::releaseCovered() {
    for (const auto& [control, policy] : std::as_const(covered_))
        if (control)
            control->setFocusPolicy(policy);
    covered_.clear();
}

bool KeyPicker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == drawing_) {
        if (type == QEvent::MouseMove)
            fun鼠标经过(0, selectedKey_);
        return false;
    }

    const auto found = std::find(markers_.begin() + 1, markers_.end(), watched);
    if (found == markers_.end())
        return QFrame::eventFilter(watched, event);
    const int k = int(found - markers_.begin());

    switch (type) {
    case QEvent::MouseMove:
        fun鼠标经过(k, selectedKey_);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease: {
        // A click: the left button let go over the marker it was pressed on.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            markers_[k]->rect().contains(mouse->position().toPoint())) {
            selectedKey_ = k;
            fun鼠标经过(0, k);
            emit keyClicked(k);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace hb362
