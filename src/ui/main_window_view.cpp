// What the controller asks of the window: messages, the detection window, the
// caption, the transfer lock and the codes the controller reports.
#include "baud_combo.h"
#include "bottom_frame.h"
#include "detection_window.h"
#include "dialogs.h"
#include "entries_frame.h"
#include "key_picker.h"
#include "main_window.h"
#include "params/blocks.h"
#include "params/settings_file.h"
#include "window_texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace hb362 {

namespace {

// A label shows a few dozen characters of what the controller sent. A burst of line
// noise that happens to begin like a message makes a "code" of megabytes, whose layout
// alone would freeze the window for half a second: past this length the text is cut,
// with an ellipsis to show that it goes on.
constexpr qsizetype kMaxShownChars = 3000;

QString shownText(const QString& text) {
    if (text.size() <= kMaxShownChars)
        return text;
    return text.left(kMaxShownChars) + QChar(0x2026);
}

} // namespace

void MainWindow::showMessage(const QString& text) {
    dialogs().message(this, text);
}

void MainWindow::showDetectionWindow(Detector& detector) {
    // The previous window's scan ended long ago; only now is it safe to free it.
    detectionWindow_.reset();
    detectionWindow_ = std::make_unique<DetectionWindow>(detector);
    detectionWindow_->show();
}

void MainWindow::setMainWindowEnabled(bool enabled) {
    setEnabled(enabled);
}

void MainWindow::setCaptionSuffix(const QString& suffix) {
    setWindowTitle(wintexts::kTitle + suffix);
}

void MainWindow::showMainWindow() {
    show();
    raise();
    activateWindow();
}

void MainWindow::SetControlsEnabled(bool enabled) {
    // Text boxes, buttons and combos follow; page selectors, flag boxes, labels and
    // menus stay usable. Each control gets one event pump, as a transfer expects.
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* w : controls) {
        const bool comboEditor = qobject_cast<QComboBox*>(w->parentWidget()) != nullptr;
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w) ||
            (qobject_cast<QLineEdit*>(w) && !comboEditor))
            w->setEnabled(enabled);
        QCoreApplication::processEvents();
    }
    if (!enabled) {
        if (loadTimer_->isActive()) {
            loadTimer_->stop();
            loadTimerHeld_ = true;
        }
    } else if (loadTimerHeld_) {
        loadTimerHeld_ = false;
        loadTimer_->start();
    }
    controller_->setReceiveTimerEnabled(enabled);
    bottomFrame_->combo(1)->setEnabled(false);
    if (settingSwitchOn(kSettingsFile, wintexts::kSwitchUpload))
        bottomFrame_->setUploadShown(true);
}

void MainWindow::showUploadedSet() {
    ShowPage(1);
    onSelectorClicked(1);
}

void MainWindow::showDownloadRefused(const UnsendableCode& code) {
    switch (code.problem) {
    case CodeProblem::NotHex:
        showMessage(wintexts::refusedNotHex(code.page, code.entry));
        break;
    case CodeProblem::TooLong:
        showMessage(wintexts::refusedTooLong(code.page, code.entry));
        break;
    case CodeProblem::NotBaudRate:
        showMessage(wintexts::refusedBaud(code.baudSlot, set_.BaudRates(code.baudSlot)));
        break;
    case CodeProblem::None:
        break;
    }
}

void MainWindow::showInfraredCode(const QString& tail) {
    entriesFrame_->infrared()->setText(wintexts::kInfraredPrefix + shownText(tail));
    // Into the box last clicked, on the infrared page, while it still has the focus.
    if (currentPage_ == kInfraredPage && currentEntry_ >= 1 && currentEntry_ <= kEntries &&
        entriesFrame_->isBoxGreen(currentEntry_))
        box(currentEntry_)->setText(tail);
}

void MainWindow::showWallPanelCode(const QString& tail) {
    entriesFrame_->wallPanel()->setText(wintexts::kWallPanelPrefix + shownText(tail));
}

void MainWindow::showVersion(const QString& version) {
    version_->setText(wintexts::kVersionPrefix + shownText(version));
}

} // namespace hb362
