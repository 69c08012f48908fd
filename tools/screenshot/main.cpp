// hb362-screenshot [--scale FACTOR] MAIN.png [PICKER.png]
//
// Saves the main window as it starts, then with the keyboard page chosen and the key
// picker opened from code box 1. --scale draws every window FACTOR times larger (1.5
// is the 150 % Windows sets on a 1920x1080 laptop), the picture in screen pixels.
// scripts/screenshot.sh runs it under a virtual X server.
#include "ui/key_picker.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    // The scale must be known before the application starts.
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--scale") == 0) {
        char* end = nullptr;
        const double scale = std::strtod(argv[2], &end);
        if (end == argv[2] || *end != '\0' || !(scale >= 0.5 && scale <= 4)) {
            std::fprintf(stderr, "--scale wants a factor from 0.5 to 4\n");
            return 2;
        }
        qputenv("QT_SCALE_FACTOR", QByteArray(argv[2]));
        first = 3;
    }
    QApplication app(argc, argv);
    const int paths = argc - first;
    if (paths < 1 || paths > 2) {
        std::fprintf(stderr, "usage: hb362-screenshot [--scale FACTOR] MAIN.png [PICKER.png]\n");
        return 2;
    }
    hb362::MainWindow window(hb362::MainWindow::Options{.autoConnect = false});
    window.show();
    window.activateWindow();
    settle(500);
    if (!save(window, argv[first]))
        return 1;
    if (paths == 1)
        return 0;

    // Entry 1 of the keyboard page holds Tab, so the picker opens with it marked.
    window.parameters().ProtocolCodes(1, 4) = QStringLiteral("1C");
    window.findChild<QRadioButton*>(QStringLiteral("Option接口_4"))->click();
    leftClick(window.findChild<QLineEdit*>(QStringLiteral("Text1_1")));
    settle(300);
    return save(window, argv[first + 1]) ? 0 : 1;
}
