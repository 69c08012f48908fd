// hb362-screenshot MAIN.png PICKER.png
//
// Saves the main window as it starts, then with the keyboard page chosen and the key
// picker opened from code box 1. scripts/screenshot.sh runs it under a virtual X
// server; the program itself takes no command line.
#include "ui/key_picker.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

namespace {

// Lets the window system draw for a moment.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void leftClick(QWidget* widget) {
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

bool save(QWidget& window, const char* path) {
    if (window.grab().save(QString::fromLocal8Bit(path)))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: hb362-screenshot MAIN.png PICKER.png\n");
        return 2;
    }
    hb362::MainWindow window(hb362::MainWindow::Options{.autoConnect = false});
    window.show();
    window.activateWindow();
    settle(500);
    if (!save(window, argv[1]))
        return 1;

    // Entry 1 of the keyboard page holds Tab, so the picker opens with it marked.
    window.parameters().ProtocolCodes(1, 4) = QStringLiteral("1C");
    window.findChild<QRadioButton*>(QStringLiteral("Option接口_4"))->click();
    leftClick(window.findChild<QLineEdit*>(QStringLiteral("Text1_1")));
    settle(300);
    return save(window, argv[2]) ? 0 : 1;
}
