// Pages and code boxes: showing a page, storing what the boxes hold, the key filter,
// the focus colours, the baud combos and the key picker's answers.
#include "baud_combo.h"
#include "bottom_frame.h"
#include "entries_frame.h"
#include "form_look.h"
#include "interface_frame.h"
#include "key_picker.h"
#include "main_window.h"
#include "params/key_names.h"
#include "window_texts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace hb362 {

void MainWindow::ShowPage(int page) {
    // First, so that the change handling below stores into the page being shown.
    currentPage_ = page;
    entriesFrame_->setKeyboardPage(page == kKeyboardPage);
    for (int i = 1; i <= kEntries; ++i) {
        if (page != kKeyboardPage) {
            box(i)->setText(set_.ProtocolCodes(i, page));
        } else {
            box(i)->setText(QString());
            const int key = keyIndexOfCode(set_.ProtocolCodes(i, page));
            if (key != 0)
                box(i)->setText(KeyName(key));
        }
    }
    for (int j = 1; j <= 3; ++j)
        bottomFrame_->combo(j)->setCurrentText(set_.BaudRates(j));
    QLabel* tip = entriesFrame_->tip();
    tip->setText(QString());
    tip->setText(wintexts::pageTip(page));
    QCoreApplication::processEvents();
}

void MainWindow::onSelectorClicked(int page) {
    if (page < 1 || page > kPages)
        return;
    interfaceFrame_->choosePage(page);
    ShowPage(page);
    picker_->hide();
}

void MainWindow::onCodeBoxChanged(int i) {
    // Stored as it stands, upper-cased: no other test while editing. A code longer
    // than the box can hold arrives cut; the cut is the box's, not the installer's,
    // so the code stays whole.
    if (currentPage_ != kKeyboardPage) {
        QString& code = set_.ProtocolCodes(i, currentPage_);
        const QString text = box(i)->text();
        const int room = box(i)->maxLength();
        const bool cutByTheBox = code.size() > room && text.size() == room &&
                                 text.compare(code.left(room), Qt::CaseInsensitive) == 0;
        if (!cutByTheBox)
            code = text.toUpper();
    }
    currentEntry_ = i;
}

void MainWindow::onCodeBoxFocus(int i, bool gained) {
    entriesFrame_->setBoxColor(i, gained ? kGreen : kBoxGrey);
}

void MainWindow::onCodeBoxClicked(int i) {
    currentEntry_ = i;
    if (currentPage_ != kKeyboardPage) {
        picker_->hide();
        return;
    }
    picker_->show();
    picker_->raise();
    int key = 0;
    if (!box(i)->text().isEmpty())
        key = keyIndexOfCode(set_.ProtocolCodes(i, kKeyboardPage));
    picker_->setSelectedKey(key);
    picker_->fun鼠标经过(0, picker_->SelectedKey());
}

void MainWindow::onBaudComboActivated() {
    // A choice in any list takes all three texts, typed ones included.
    for (int j = 1; j <= 3; ++j)
        set_.BaudRates(j) = bottomFrame_->combo(j)->currentText();
}

void MainWindow::onKeyClicked(int key) {
    const int entry = currentEntry_;
    if (entry < 1 || entry > kEntries)
        return;
    const QString code = keyCode(key);
    set_.ProtocolCodes(entry, currentPage_) = code;
    box(entry)->setText(KeyName(key));
    ps2hex_->setText(code);
}

void MainWindow::onKeyCleared() {
    const int entry = currentEntry_;
    if (entry < 1 || entry > kEntries)
        return;
    box(entry)->setText(QString());
    set_.ProtocolCodes(entry, currentPage_) = QString();
    box(entry)->setFocus(Qt::OtherFocusReason);
}

} // namespace hb362
