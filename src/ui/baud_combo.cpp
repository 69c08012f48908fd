#include "baud_combo.h"

#include <QFocusEvent>

namespace hb362 {

BaudCombo::BaudCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The editor neither completes nor adds items.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

void BaudCombo::focusOutEvent(QFocusEvent* event) {
    // The editor finishes here and Qt may report a typed item as activated.
    focusLeaving_ = true;
    QComboBox::focusOutEvent(event);
    focusLeaving_ = false;
}

} // namespace hb362
