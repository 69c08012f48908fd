// A parameter file named at start (`hb362 FILE`, a double-click on a room file) is
// loaded once the connect sequence has ended: after "连接失败！", or after the
// automatic read that the version reply starts, so that the read does not replace it.
#include "form_controls.h"
#include "params/parameter_file.h"
#include "sim_process.h"
#include "test_main.h"
#include "ui/main_window.h"
#include "window_fakes.h"

#include <QLineEdit>
#include <QTest>

using namespace hb362;
using hb362::test::controls;

namespace {

// A room file whose page 1 is recognisable, with rates unlike the start values.
QString writeRoomFile(const test::TempWorkDir& dir) {
    ParameterValues values;
    values.code(1, 1) = QStringLiteral("AB CD ");
    values.code(55, 1) = QStringLiteral("12 ");
    values.baudRates = {QStringLiteral("4800"), QStringLiteral("38400"), QStringLiteral("2400")};
    const QString path = dir.filePath(QStringLiteral("room 101.HB362"));
    return WriteTextFile(path, composeParameterFile(values)) ? path : QString();
}

MainWindow::Options startingWith(const QString& file) {
    MainWindow::Options options;
    options.startFile = file;
    return options;
}

} // namespace

class StartFileTest : public QObject {
    Q_OBJECT

  private slots:
    void loadsAfterAFailedConnect() {
        test::TempWorkDir dir;
        QVERIFY(dir.setPort(1, dir.filePath(QStringLiteral("no-such-tty"))));
        const QString file = writeRoomFile(dir);
        QVERIFY(!file.isEmpty());
        test::FakeDialogs dialogs;
        MainWindow w(startingWith(file));
        w.show();
        QTRY_COMPARE_WITH_TIMEOUT(controls(w).codeBox(1)->text(), QStringLiteral("AB CD "), 10000);
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral(
                     "连接失败！\n没有找到串口：请检查 USB 转串口线是否插好、驱动是否已安装。")});
        QCOMPARE(w.parameters().ProtocolCodes(55, 1), QStringLiteral("12 "));
        QCOMPARE(w.parameters().BaudRates(2), QStringLiteral("38400"));
    }

    // The controller's set arrives first; the file's set is what the window then holds,
    // ready to be downloaded.
    void loadsAfterTheAutomaticRead() {
        test::SimProcess sim;
        QVERIFY(sim.start({"--baud", "9600"}));
        test::TempWorkDir dir;
        QVERIFY(dir.setPort(1, sim.device()));
        const QString file = writeRoomFile(dir);
        test::FakeDialogs dialogs;
        MainWindow w(startingWith(file));
        w.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 2, 15000);
        QCOMPARE(dialogs.messages.at(1), QStringLiteral("上传成功"));
        QTRY_COMPARE(controls(w).codeBox(1)->text(), QStringLiteral("AB CD "));
        QCOMPARE(w.parameters().BaudRates(1), QStringLiteral("4800"));
        QCOMPARE(dialogs.messages.size(), 2);
        // Loaded once: a later read shows the controller's set again.
        w.controller().ReadAllFromController();
        QVERIFY(controls(w).codeBox(1)->text() != QStringLiteral("AB CD "));
    }

    void aFileThatCannotBeReadSaysSo() {
        test::TempWorkDir dir;
        QVERIFY(dir.setPort(1, dir.filePath(QStringLiteral("no-such-tty"))));
        test::FakeDialogs dialogs;
        MainWindow w(startingWith(dir.filePath(QStringLiteral("missing.HB362"))));
        w.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 2, 10000);
        QCOMPARE(dialogs.messages,
                 (QStringList{
                     QStringLiteral(
                         "连接失败！\n没有找到串口：请检查 USB 转串口线是否插好、驱动是否已安装。"),
                     QStringLiteral("读取失败")}));
    }
};

HB362_QTEST(StartFileTest)
#include "start_file_test.moc"
