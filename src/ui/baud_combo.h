#pragma once

#include <QComboBox>

namespace hb362 {

// Combo波特率: an editable drop-down list of baud rates whose typed text is the
// combo's own until a choice from a list copies it. Qt takes a typed text that names
// an item as a choice when the focus leaves the combo and emits activated for it;
// onChosen() tells that apart from a choice the user made in the list.
//
// The combo is narrow (855 twips): its drop-down button is kept slim so that five
// digits fit beside it.
class BaudCombo : public QComboBox {
    Q_OBJECT
  public:
    explicit BaudCombo(QWidget* parent = nullptr);

    // Connects handler to the user's choices from the list (mouse, arrow keys, wheel).
    template <typename Receiver, typename Handler>
    void onChosen(Receiver* context, Handler handler) {
        connect(this, &QComboBox::activated, context, [this, handler] {
            if (!focusLeaving_)
                handler();
        });
    }

    // The width in pixels a text may have to be shown whole in the editor, at the
    // combo's present size.
    int textRoom() const;

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool focusLeaving_ = false;
};

} // namespace hb362
