#include "interface_frame.h"

#include "form_look.h"
#include "params/parameter_values.h"
#include "text_fit.h"
#include "twips.h"
#include "window_texts.h"

#include <QApplication>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace hb362 {

namespace {

// Page selectors: left edge and width.
constexpr std::array<std::pair<int, int>, 8> kSelectorPlaces{{
    {120, 1455}, // the spare, parked below the window
    {120, 1455},
    {1680, 1455},
    {3120, 1575},
    {4680, 1575},
    {6360, 1695},
    {8160, 1335},
    {9600, 1215},
}};

} // namespace

InterfaceFrame::InterfaceFrame(QWidget* parent) : CaptionFrame(wintexts::kFrameInterface, parent) {
    setObjectName(QStringLiteral("FrameInterface"));
    setGeometry(twipsRect(120, 0, 12135, 735));
    setTextColor(this, kFrameCaptionColor);
    for (int p = 0; p <= kPages; ++p) {
        auto* option = new QRadioButton(p == 0 ? QString() : wintexts::selectorCaption(p), this);
        option->setObjectName(QStringLiteral("Option接口_%1").arg(p));
        const auto [left, width] = kSelectorPlaces[p];
        option->setGeometry(twipsRect(left, p == 0 ? kSpareTop : 240, width, 375));
        if (p == 0)
            option->setFocusPolicy(Qt::NoFocus); // out of sight: never in the tab order
        else
            connect(option, &QRadioButton::clicked, this, [this, p] { emit selectorClicked(p); });
        // The selector's own rectangle shows its colour (green when chosen).
        option->setBackgroundRole(QPalette::Window);
        option->setAutoFillBackground(true);
        setTextColor(option, Qt::black);
        selectors_[p] = option;
    }
    fitCaptions();
    choosePage(1);
}

void InterfaceFrame::choosePage(int page) {
    selectors_[page]->setChecked(true);
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (int p = 1; p <= kPages; ++p)
        setSelectorColor(p, p == page ? kGreen : face);
}

void InterfaceFrame::setSelectorColor(int page, const QColor& color) {
    QPalette pal = selectors_[page]->palette();
    pal.setColor(QPalette::Window, color);
    selectors_[page]->setPalette(pal);
}

void InterfaceFrame::fitCaptions() {
    // A selector's caption runs from its indicator to its right edge and stops short
    // of the next selector, whose place may begin inside this one's.
    constexpr int kClearOfNext = 3; // pixels
    QList<TextRoom> texts;
    for (int p = 1; p <= kPages; ++p) {
        QRadioButton* selector = selectors_[p];
        QStyleOptionButton option;
        option.initFrom(selector);
        option.text = selector->text();
        const int textLeft = selector->style()
                                 ->subElementRect(QStyle::SE_RadioButtonContents, &option, selector)
                                 .left();
        int right = selector->width();
        if (p < kPages)
            right = std::min(right, selectors_[p + 1]->x() - selector->x() - kClearOfNext);
        texts.append({selector->text(), right - textLeft});
    }
    const QFont font = fittingFont(this->font(), texts);
    for (QRadioButton* selector : selectors_)
        selector->setFont(font);
}

} // namespace hb362
