#include "baud_combo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

namespace hb362 {

namespace {

constexpr int kEditorMargin = 2; // a line edit keeps this blank on either side of its text

// The application's style with a slimmer drop-down button and the editor widened by
// what the button gives up.
class SlimArrowStyle : public QProxyStyle {
  public:
    SlimArrowStyle() : QProxyStyle(QApplication::style()->name()) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_ComboBox || (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField))
            return rect;
        const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
        // Three quarters of the combo's height, frame included: 15 pixels as laid out,
        // and as much smaller as the form is drawn smaller.
        const int arrowWidth = qRound(option->rect.height() * 0.75);
        const int slimLeft = option->rect.right() - arrowWidth + 1;
        if (arrow.left() >= slimLeft)
            return rect;
        if (sub == SC_ComboBoxArrow)
            rect.setLeft(slimLeft);
        else
            rect.setRight(rect.right() + slimLeft - arrow.left());
        return rect;
    }
};

} // namespace

BaudCombo::BaudCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The editor neither completes nor adds items.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    auto* style = new SlimArrowStyle;
    style->setParent(this);
    setStyle(style);
}

int BaudCombo::textRoom() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The editor scrolls once text and cursor (one pixel) no longer fit.
    return field.width() - 2 * kEditorMargin - 1;
}

void BaudCombo::focusOutEvent(QFocusEvent* event) {
    // The editor finishes here and Qt may report a typed item as activated.
    focusLeaving_ = true;
    QComboBox::focusOutEvent(event);
    focusLeaving_ = false;
}

} // namespace hb362
