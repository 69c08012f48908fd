// The station window against simulated controllers, each on a pseudo-terminal of its
// own: the tiles, the counters, the table and the CSV log of a run, a template the
// controller cannot hold, a controller that refuses a page, and closing mid-run.
#include "files.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/station_log.h"
#include "sample_sets.h"
#include "serial/receive_buffers.h"
#include "serial/serial_link.h"
#include "sim_process.h"
#include "station_ui/station_dialogs.h"
#include "station_ui/station_options.h"
#include "station_ui/station_texts.h"
#include "station_ui/station_window.h"
#include "temp_work_dir.h"
#include "test_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <optional>

using namespace hb362;
using namespace hb362::station;

namespace {

// Every wait ends: a result comes within seconds, these only end a hang.
constexpr int kResultMs = 30000;
// Bound on a stop or a close finishing. Every wait for !running() or for a hidden window uses it,
// so a worker that never ends fails the test rather than hanging it.
constexpr int kStopMs = 20000;

// Answers the close question as told; a question without an answer set, or any other
// dialog, fails the test.
class FakeStationDialogs : public StationDialogs {
  public:
    // Installs this object through setStationDialogs() for its lifetime and keeps the one it
    // replaced, which the destructor puts back. Two fakes alive at once must therefore end in the
    // reverse order of their creation.
    FakeStationDialogs() : previous_(setStationDialogs(this)) {}
    ~FakeStationDialogs() override { setStationDialogs(previous_); }
    // Each question is recorded before it is answered, so even an unexpected one shows in
    // questions. qFail() marks the test failed but still returns here, so a value is needed: false
    // when no answer is set.
    bool confirm(QWidget*, const QString& text) override {
        questions << text;
        if (!answer)
            QTest::qFail(qPrintable("unexpected question " + text), __FILE__, __LINE__);
        return answer.value_or(false);
    }
    // No test here chooses a file through a dialog, so reaching one fails the test. The empty path
    // lets the window carry on.
    QString openFile(QWidget*, const QString& title, const QString&, const QString&) override {
        QTest::qFail(qPrintable("unexpected open dialog " + title), __FILE__, __LINE__);
        return {};
    }
    QString saveFile(QWidget*, const QString& title, const QString&, const QString&) override {
        QTest::qFail(qPrintable("unexpected save dialog " + title), __FILE__, __LINE__);
        return {};
    }
    // Every text passed to confirm(), in order. The close test counts these to check that each
    // close asks at most once.
    QStringList questions;
    std::optional<bool> answer; // none: no question is expected

  private:
    StationDialogs* previous_;
};

// The set away from the start values, with the VOD rate at 9600 where the simulator
// answers, page 2 entry 1 empty where --corrupt-keep writes EE, and a code the
// controller keeps as 01.
ParameterValues roomSet() {
    ParameterValues v = test::nonDefaultSet();
    // Sets the second of three rates. The summary then reads 57600 / 9600 / 2400, so the first and
    // third come from nonDefaultSet().
    v.baudRates[1] = "9600";
    // code() takes the item first and the page second: this is page 2, item 1, just as code(3, 2)
    // below is reported as page 2, item 3.
    v.code(1, 2) = "";
    // Page 7, item 2. Runs that read the values back and compare them still end done, so 1 and the
    // controller's 01 must compare equal.
    v.code(2, 7) = "1";
    return v;
}

// Writes values in the parameter file format, GBK-encoded, and returns the path, or an empty
// string when the file could not be opened or written.
QString writeTemplate(const test::TempWorkDir& dir, const QString& name,
                      const ParameterValues& values) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(*toGbk(composeParameterFile(values))) < 0)
        return {};
    return path;
}

// The tile whose object name is tile<port>, or null when the window has no tile for that port.
PortTile* tile(const StationWindow& w, int port) {
    return w.findChild<PortTile*>(QStringLiteral("tile%1").arg(port));
}

// The label's text, found by object name. The label is used without a null check, so the name must
// be one the window creates.
QString text(const StationWindow& w, const char* name) {
    return w.findChild<QLabel*>(QLatin1String(name))->text();
}

// Null when no button has that name.
QPushButton* button(const StationWindow& w, const char* name) {
    return w.findChild<QPushButton*>(QLatin1String(name));
}

// The rows of the log file after its header, as cells.
QList<QStringList> logRows(const QString& path) {
    QList<QStringList> rows;
    const QList<QByteArray> lines = test::readBytes(path).split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        QStringList cells;
        for (const QByteArray& cell : lines[i].trimmed().split(','))
            cells << QString::fromUtf8(cell).remove(u'"');
        rows << cells;
    }
    return rows;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class StationWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Two simulators at different speeds on ports 1 and 2, and a template written into a temporary
    // work directory. A run is started and stopped by hand, then a second window reads the same
    // settings file.
    void twoControllersTurnGreenAndTheLogMatches() {
        test::SimProcess a, b;
        QVERIFY(a.start());
        // b runs at 2400 rather than the default speed, the last rate shown in the summary, and
        // must still end done.
        QVERIFY(b.start({"--baud", "2400"}));
        test::TempWorkDir dir;
        QVERIFY(dir.setPort(1, a.device()));
        QVERIFY(dir.setPort(2, b.device()));
        const QString file = writeTemplate(dir, "room-a.HB362", roomSet());
        QVERIFY(!file.isEmpty());
        FakeStationDialogs dialogs;
        const QString settings = dir.filePath("station.ini");
        // The default log takes the template's base name plus today's ISO date and goes in the
        // work directory.
        const QString log = dir.filePath(
            QStringLiteral("room-a-%1.csv").arg(QDate::currentDate().toString(Qt::ISODate)));
        {
            // Template path, no start on opening, an empty log path so the default name is used,
            // and the settings file that the second window reads again.
            StationWindow w({file, false, QString(), settings});
            w.show();
            QCOMPARE(w.logPath(), log);
            QCOMPARE(text(w, "refusal"), QString());
            QVERIFY(text(w, "summary").startsWith(u"波特率 57600 / 9600 / 2400　标志 2、0"));
            QCOMPARE(text(w, "sha").size(), 8 + 12);
            QVERIFY(button(w, "start")->isEnabled());

            // Ports 1 and 2 by number (port 3 has no device: never watched).
            w.findChild<QRadioButton*>(QStringLiteral("listedPorts"))->setChecked(true);
            for (const int n : {1, 2, 3})
                w.findChild<QCheckBox*>(QStringLiteral("port%1").arg(n))->setChecked(true);
            QCOMPARE(w.chosenPorts().size(), 2);
            QTest::mouseClick(button(w, "start"), Qt::LeftButton);
            // running() is true as soon as the click returns. Each result is awaited below with
            // QTRY, which polls until the value matches or kResultMs passes.
            QVERIFY(w.running());
            // Locked while running.
            QVERIFY(!button(w, "chooseTemplate")->isEnabled());
            QVERIFY(!button(w, "start")->isEnabled());
            QTRY_COMPARE_WITH_TIMEOUT(tile(w, 1)->word(), QStringLiteral("完成 请更换"), kResultMs);
            QTRY_COMPARE_WITH_TIMEOUT(tile(w, 2)->word(), QStringLiteral("完成 请更换"), kResultMs);
            QCOMPARE(tile(w, 1)->color(), kDoneGreen);
            // Two green tiles mean two done and no failure. The average that follows depends on
            // timing, so it is not compared.
            QVERIFY(text(w, "counters").startsWith(u"完成 2　失败 0　平均 "));

            auto* table = w.findChild<QTableWidget*>(QStringLiteral("logTable"));
            QCOMPARE(table->rowCount(), 2);
            const QList<QStringList> rows = logRows(log);
            QCOMPARE(rows.size(), 2);
            // Newest first: the table's rows are the file's, upside down.
            for (int r = 0; r < 2; ++r) {
                const QStringList& row = rows[1 - r];
                // Only the first space-separated word of the table's port cell is compared with
                // the file's second column.
                QCOMPARE(table->item(r, 1)->text().section(u' ', 0, 0), row[1]);
                QCOMPARE(row[7], QStringLiteral("ok"));
                QCOMPARE(table->item(r, 3)->text(), QStringLiteral("完成"));
                QCOMPARE(table->item(r, 2)->text(), QStringLiteral("V1.0"));
            }
            // tableText() is tab-separated and starts with a header. Dropping empty parts leaves
            // the header plus one line per row: 1 + 2 = 3.
            const QStringList copied = w.tableText().split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(copied.size(), 3);
            QCOMPARE(copied[0], QStringLiteral("时间\t端口\t版本\t结果\t差异"));

            // running() is awaited rather than checked at once, since stopping can last until the
            // workers end.
            QTest::mouseClick(button(w, "stop"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!w.running(), kStopMs);
            QVERIFY(button(w, "start")->isEnabled());
            w.close();
        }
        // The run had already stopped before close(), so closing asked nothing.
        QVERIFY(dialogs.questions.isEmpty());
        // The next start remembers the template and the ports.
        StationWindow again({QString(), false, QString(), settings});
        QCOMPARE(text(again, "templatePath"), QDir::toNativeSeparators(file));
        QVERIFY(again.findChild<QRadioButton*>(QStringLiteral("listedPorts"))->isChecked());
        QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("port2"))->isChecked());
        // port4 was never checked, so it must not come back checked.
        QVERIFY(!again.findChild<QCheckBox*>(QStringLiteral("port4"))->isChecked());
    }

    // Each row gives the template file to open and a fragment that the refusal must contain. %1
    // stands for a page caption, which the test fills in.
    void aTemplateTheControllerCannotHoldIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nine bytes") << "nine.HB362"
                                    << "第2页“%1”第3项的码值超过8个字节";
        QTest::newRow("not hex") << "hex.HB362"
                                 << "第5页“%1”第9项的码值含有非十六进制字符";
        // folder.json is a directory made in the test and gone.HB362 is never written, giving the
        // two files that cannot be read.
        QTest::newRow("a folder") << "folder.json"
                                  << "无法读取模板：不是普通文件";
        QTest::newRow("missing") << "gone.HB362"
                                 << "无法读取模板：文件不存在";
        QTest::newRow("bad JSON") << "bad.json"
                                  << "无法读取模板：文件格式错误：";
    }
    void aTemplateTheControllerCannotHoldIsRefused() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        test::TempWorkDir dir;
        ParameterValues v = roomSet();
        // Nine byte values for page 2, item 3.
        v.code(3, 2) = "11 22 33 44 55 66 77 88 99 ";
        const QString nine = writeTemplate(dir, "nine.HB362", v);
        v = roomSet();
        // G is not a hex digit. This is page 5, item 9.
        v.code(9, 5) = "12 G4 ";
        const QString hex = writeTemplate(dir, "hex.HB362", v);
        QVERIFY(QDir(dir.path()).mkdir("folder.json"));
        QVERIFY(dir.writeFile("bad.json", "{\"format\": "));
        FakeStationDialogs dialogs;
        // start is true, as with --start, yet the refusal must keep the station idle.
        StationWindow w({dir.filePath(name), true, QString(), dir.filePath("station.ini")});
        // The page digit is the reason's second character: for 第2页 mid(1, 1) gives 2, and
        // pageCaption(2) takes the place of %1.
        if (reason.contains(u"%1"))
            reason = reason.arg(pageCaption(reason.mid(1, 1).toInt()));
        // contains() rather than equality, because the bad JSON row gives only the start of its
        // message, which goes on after the colon.
        QVERIFY2(text(w, "refusal").contains(reason), qPrintable(text(w, "refusal")));
        QVERIFY(!button(w, "start")->isEnabled());
        QVERIFY(!w.running()); // --start does not start it either
        // A direct call to startWatching() is refused as well.
        w.startWatching();
        QVERIFY(!w.running());
    }

    // The third field names a directory, so the log cannot be opened. The window reports this in
    // its status and does not run, but start stays enabled.
    void aLogThatCannotBeWrittenKeepsTheStationIdle() {
        test::TempWorkDir dir;
        // Any device path would do, since the refusal comes before a port is opened.
        QVERIFY(dir.setPort(1, QStringLiteral("/dev/null")));
        const QString file = writeTemplate(dir, "room-d.HB362", roomSet());
        FakeStationDialogs dialogs;
        // A folder where the log should be: refused before any port is opened.
        StationWindow w({file, true, dir.path(), dir.filePath("station.ini")});
        QVERIFY(!w.running());
        QVERIFY2(text(w, "status").startsWith(u"日志文件无法写入"), qPrintable(text(w, "status")));
        QVERIFY(button(w, "start")->isEnabled());
    }

    // Four simulators on ports 3 to 6. One refuses page 3, one answers normally, one is held open
    // by this test, and one returns a changed value for page 2 after keeping it.
    void aControllerThatRefusesAPageTurnsRed() {
        test::SimProcess good, refusing;
        QVERIFY(good.start());
        QVERIFY(refusing.start({"--nak-block", "3"}));
        test::TempWorkDir dir;
        QVERIFY(dir.setPort(3, refusing.device()));
        QVERIFY(dir.setPort(4, good.device()));
        test::SimProcess held;
        QVERIFY(held.start());
        QVERIFY(dir.setPort(5, held.device()));
        test::SimProcess forgetful;
        QVERIFY(forgetful.start({"--corrupt-keep", "2"}));
        QVERIFY(dir.setPort(6, forgetful.device()));
        const QString file = writeTemplate(dir, "room-b.HB362", roomSet());
        FakeStationDialogs dialogs;
        // Another program (this test) holds port 5.
        ReceiveBuffers buffers;
        // Port 5 is opened here, through the same port table and before the window starts, so the
        // window finds it taken.
        SerialLink other(buffers, SerialLink::Role::Main);
        other.setPortTable(dir.portTable());
        other.setPortNumber(5);
        QVERIFY(other.open());
        const QString log = dir.filePath("bench.csv");
        // The run starts at once, logging to the path given here rather than to the default name.
        StationWindow w({file, true, log, dir.filePath("station.ini")});
        QVERIFY(w.running());
        QTRY_COMPARE_WITH_TIMEOUT(tile(w, 3)->word(),
                                  QStringLiteral("失败：第3页“中控串口到VOD”未被中控确认"),
                                  kResultMs);
        QCOMPARE(tile(w, 3)->color(), kFailedRed);
        QTRY_COMPARE_WITH_TIMEOUT(tile(w, 5)->word(), QStringLiteral("忙"), kResultMs);
        // The busy port was never written to: its simulator logged no received frame.
        QCOMPARE(held.countLog(QStringLiteral("RX ")), 0);
        QTRY_COMPARE_WITH_TIMEOUT(tile(w, 6)->word(), QStringLiteral("失败：回读后有1项与模板不同"),
                                  kResultMs);
        QTRY_COMPARE_WITH_TIMEOUT(tile(w, 4)->word(), QStringLiteral("完成 请更换"), kResultMs);
        // The busy port counts as neither done nor failed: one done (port 4) and two failed (ports
        // 3 and 6).
        QVERIFY(text(w, "counters").startsWith(u"完成 1　失败 2"));
        auto* table = w.findChild<QTableWidget*>(QStringLiteral("logTable"));
        // Three rows, for the same reason: the busy port adds none.
        QCOMPARE(table->rowCount(), 3);
        // Results arrive in any order, so each row is found by the port number at the start of
        // column 1.
        QMap<int, int> rowOf;
        for (int r = 0; r < 3; ++r)
            rowOf[table->item(r, 1)->text().section(u' ', 0, 0).toInt()] = r;
        QCOMPARE(table->item(rowOf[3], 3)->foreground().color(), QColor(Qt::red));
        // Column 4 gives the difference found on reading back: empty was expected, EE was read.
        QCOMPARE(table->item(rowOf[6], 4)->text(),
                 QStringLiteral("第2页“%1”第1项：应为“”，读回“EE ”").arg(pageCaption(2)));
        QCOMPARE(logRows(log).size(), 3);
        QCOMPARE(w.logPath(), log);
        // Stopped through the method rather than the button.
        w.stopWatching();
        QTRY_VERIFY_WITH_TIMEOUT(!w.running(), kStopMs);
    }

    void closingWhileRunningAsksOnceAndReleasesEveryPort() {
        test::SimProcess a, b;
        // At the line's pace: the close comes while the downloads still run.
        QVERIFY(a.start({"--pace"}));
        QVERIFY(b.start({"--pace"}));
        test::TempWorkDir dir;
        QVERIFY(dir.setPort(1, a.device()));
        QVERIFY(dir.setPort(2, b.device()));
        const QString file = writeTemplate(dir, "room-c.HB362", roomSet());
        FakeStationDialogs dialogs;
        StationWindow w({file, true, QString(), dir.filePath("station.ini")});
        w.show();
        QVERIFY(w.running());
        // Mid-download on both.
        QVERIFY(a.waitForLog(QStringLiteral("RX F5 08 "), kResultMs) >= 0);
        QVERIFY(b.waitForLog(QStringLiteral("RX F5 08 "), kResultMs) >= 0);
        // Marks taken now, so the release frames below are counted only from this point and not
        // from earlier in the run.
        const int markA = a.mark();
        const int markB = b.mark();

        // A close that is answered no must leave the window shown and running, after exactly one
        // question.
        dialogs.answer = false; // 取消: the run goes on
        w.close();
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY(w.isVisible());
        QVERIFY(w.running());

        dialogs.answer = true; // 确定
        // After a yes, the window hides only once its workers have ended, hence the wait for
        // !isVisible() below.
        w.close();
        w.close(); // asked once: the second close only waits
        QCOMPARE(dialogs.questions.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), kStopMs);
        QVERIFY(!w.running());
        // Every worker has ended: each controller got the release, twice, no more.
        QTRY_COMPARE_WITH_TIMEOUT(a.countLog(QStringLiteral("RX F5 04 "), markA), 2, kStopMs);
        QTRY_COMPARE_WITH_TIMEOUT(b.countLog(QStringLiteral("RX F5 04 "), markB), 2, kStopMs);
        // The downloads under way were finished and logged as stopped before the check.
        auto* table = w.findChild<QTableWidget*>(QStringLiteral("logTable"));
        // One row per controller cut off mid-download, each logged as failed because the check
        // after download never ran.
        QCOMPARE(table->rowCount(), 2);
        for (int r = 0; r < 2; ++r)
            QCOMPARE(table->item(r, 3)->text(), QStringLiteral("失败：下载后被停止，未能校验"));
    }

    // Each row gives the arguments, whether --start is expected, the log as given, and whether
    // parsing must fail.
    void theCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("bad");
        QTest::newRow("file") << QStringList{"a.HB362"} << false << "" << false;
        QTest::newRow("start and log")
            << QStringList{"a.json", "--start", "--log", "x.csv"} << true << "x.csv" << false;
        // Two files, --log with no value, and an unknown option each give an error.
        QTest::newRow("two files") << QStringList{"a", "b"} << false << "" << true;
        QTest::newRow("log without file") << QStringList{"--log"} << false << "" << true;
        QTest::newRow("unknown option") << QStringList{"--fast"} << false << "" << true;
    }
    void theCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, start);
        QFETCH(QString, log);
        QFETCH(bool, bad);
        const StationStart s = parseStationArguments(arguments);
        // error is non-empty exactly for the bad rows. The other fields are checked only when it
        // is empty.
        QCOMPARE(!s.error.isEmpty(), bad);
        if (bad)
            return;
        QCOMPARE(s.start, start);
        // A given log is made absolute against the working directory. An absent one stays a null
        // QString, not an empty path.
        QCOMPARE(s.logFile, log.isEmpty() ? QString() : QFileInfo(log).absoluteFilePath());
        // The template path is made absolute too, even when given as a bare name such as a.HB362.
        QVERIFY(QFileInfo(s.templateFile).isAbsolute());
    }
};

HB362_QTEST(StationWindowTest)
#include "station_window_test.moc"
