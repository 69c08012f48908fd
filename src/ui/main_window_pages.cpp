// Pages and code boxes: showing a page, storing what the boxes hold, the key filter,
// the focus colours, the baud combos and the key picker's answers.
#include "baud_combo.h"
#include "bottom_frame.h"
#include "code_box_keys.h"
#include "form_look.h"
#include "interface_frame.h"
#include "key_picker.h"
#include "main_window.h"
#include "params/key_names.h"
#include "protocol_frame.h"
#include "serial/waits.h"
#include "window_texts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace hb362 {

void MainWindow::ShowPage(int page) {
    // First, so that the change handling below stores into the page being shown.
    set_.CurrentPage = page;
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
    QLabel* tip = protocolFrame_->tip();
    tip->setText(QString());
    tip->setText(wintexts::pageTip(page));
    pumpEvents();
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
    if (set_.CurrentPage != kKeyboardPage) {
        QString& code = set_.ProtocolCodes(i, set_.CurrentPage);
        const QString text = box(i)->text();
        const int room = box(i)->maxLength();
        const bool cutByTheBox = code.size() > room && text.size() == room &&
                                 text.compare(code.left(room), Qt::CaseInsensitive) == 0;
        if (!cutByTheBox)
            code = text.toUpper();
    }
    currentEntry_ = i;
}

bool MainWindow::codeBoxKeyPress(int, QKeyEvent* event) {
    const int c = typedCharacter(*event);
    if (c < 0 || codeBoxAccepts(c, set_.CurrentPage == kKeyboardPage))
        return false;
    event->accept();
    return true; // dropped
}

void MainWindow::onCodeBoxFocus(int i, bool gained) {
    protocolFrame_->setBoxColor(i, gained ? kGreen : kBoxGrey);
}

void MainWindow::onCodeBoxClicked(int i) {
    currentEntry_ = i;
    if (set_.CurrentPage != kKeyboardPage) {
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
    set_.ProtocolCodes(entry, set_.CurrentPage) = code;
    box(entry)->setText(KeyName(key));
    ps2hex_->setText(code);
}

void MainWindow::onKeyCleared() {
    const int entry = currentEntry_;
    if (entry < 1 || entry > kEntries)
        return;
    box(entry)->setText(QString());
    set_.ProtocolCodes(entry, set_.CurrentPage) = QString();
    box(entry)->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (const int i = protocolFrame_->boxIndex(watched); i != 0) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return codeBoxKeyPress(i, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            onCodeBoxFocus(i, true);
            break;
        case QEvent::FocusOut: {
            // Another window or a popup taking the keyboard does not move the focus
            // inside this window: the box stays marked.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                onCodeBoxFocus(i, false);
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                box(i)->rect().contains(mouse->position().toPoint()))
                onCodeBoxClicked(i);
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (const int i = protocolFrame_->captionIndex(watched); i != 0) {
        if (event->type() == QEvent::MouseButtonPress)
            onCaptionPressed(i, static_cast<QMouseEvent*>(event)->button());
        return false;
    }
    if (watched == protocolFrame_->renameBox()) {
        if (event->type() == QEvent::MouseButtonPress)
            onRenameBoxPressed(static_cast<QMouseEvent*>(event)->button());
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hb362
