#include "locale/toolkit_texts.h"
#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    hb362::installChineseToolkitTexts(app);
    hb362::MainWindow window;
    window.show();
    return app.exec();
}
