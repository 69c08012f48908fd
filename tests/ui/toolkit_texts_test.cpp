// Qt's own texts in the window are Chinese whatever the system's language (this test
// runs with a German one): a message box's button, a code box's edit menu and the file
// dialogs.
#include "form_controls.h"
#include "locale/toolkit_texts.h"
#include "test_main.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/window_texts.h"
#include "window_fakes.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

using namespace hb362;
using hb362::test::controls;

namespace {

// Chinese, with no Latin word left: at least one Chinese character, and no Latin
// letter besides an accelerator such as "(&U)" and a shortcut such as "Ctrl+Z" after
// a tab.
bool readsChinese(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    bool chinese = false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            chinese = true;
        else if (c.unicode() < 0x80 && c.isLetter())
            return false;
    }
    return chinese;
}

} // namespace

class ToolkitTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(QLocale::system().language() != QLocale::Chinese);
        QVERIFY(installChineseToolkitTexts(*qApp));
    }

    void messageBoxButton() {
        const std::unique_ptr<QMessageBox> box =
            makeMessageBox(nullptr, QStringLiteral("下载成功！"));
        QCOMPARE(box->windowTitle(), wintexts::kTitle);
        const QList<QAbstractButton*> buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("确定"));
    }

    void codeBoxMenu() {
        test::TempWorkDir dir;
        MainWindow w(MainWindow::Options{.autoConnect = false});
        const std::unique_ptr<QMenu> menu(controls(w).codeBox(1)->createStandardContextMenu());
        int items = 0;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++items;
            QVERIFY2(readsChinese(action->text()), qPrintable(action->text()));
        }
        QVERIFY(items >= 7); // undo, redo, cut, copy, paste, delete, select all
    }

    void fileDialogs_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void fileDialogs() {
        QFETCH(bool, save);
        QFileDialog dialog(nullptr, QStringLiteral("打开文件"), QDir::tempPath(),
                           QStringLiteral("文件 (*.HB362)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        int texts = 0;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->isVisibleTo(&dialog))
                continue;
            ++texts;
            QVERIFY2(readsChinese(label->text()), qPrintable(label->text()));
        }
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(&dialog))
                continue;
            for (const QString& text : {button->text(), button->toolTip()}) {
                if (text.isEmpty())
                    continue;
                ++texts;
                QVERIFY2(readsChinese(text), qPrintable(text));
            }
        }
        QVERIFY(texts >= 5); // look in, file name, file type, accept, cancel
    }
};

HB362_QTEST(ToolkitTextsTest)
#include "toolkit_texts_test.moc"
