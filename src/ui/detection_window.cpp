#include "detection_window.h"

#include "protocol/detector.h"
#include "screen_fit.h"
#include "twips.h"
#include "window_texts.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace hb362 {

DetectionWindow::DetectionWindow(Detector& detector, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      detector_(&detector) {
    setObjectName(QStringLiteral("Form_自动连接"));
    setWindowTitle(wintexts::kDetectionCaption);
    setFixedSize(tw(kWidthTwips), tw(kHeightTwips));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("Text显示"));
    log_->setGeometry(twipsRect(360, 480, 3855, 3255));
    log_->setReadOnly(true);

    connect(&detector, &Detector::logCleared, log_, &QPlainTextEdit::clear);
    connect(&detector, &Detector::logAppended, this, &DetectionWindow::appendLog);

    // The window's load: the scan starts 50 ms later, once the window is on screen.
    checkTimer_.setObjectName(QStringLiteral("Timer检测连接"));
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(50);
    connect(&checkTimer_, &QTimer::timeout, this, &DetectionWindow::onCheckTimer);
    checkTimer_.start();

    // Drawn smaller, as the main window is, on a screen too small for it.
    new ScreenFit(this);
}

void DetectionWindow::appendLog(const QString& text) {
    // The log lines end with CR LF; the box wants bare line feeds.
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    QTextCursor cursor = log_->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(plain);
    // Keep the caret at the end so the newest line stays in view.
    log_->setTextCursor(cursor);
    log_->ensureCursorVisible();
}

void DetectionWindow::onCheckTimer() {
    checkTimer_.stop();
    if (scanning_ || scanDone_ || !detector_)
        return;
    scanning_ = true;
    detector_->OpenPortNum_自动连接();
    scanning_ = false;
    scanDone_ = true;
    // Unload: hide only; the object stays alive until the next detection replaces it,
    // because this runs inside the connect sequence's wait.
    close();
}

void DetectionWindow::closeEvent(QCloseEvent* event) {
    checkTimer_.stop();
    // Closed by the user before the scan has ended: the scan stops without a verdict,
    // so the connect sequence does not wait for ever.
    if (!scanDone_ && detector_ && !detector_->finished())
        detector_->cancel();
    scanDone_ = true;
    event->accept();
}

} // namespace hb362
