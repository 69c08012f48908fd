// SIGINT, SIGTERM and SIGHUP in the middle of a transfer: hb362-cli and the window
// stop where they are, send the release twice, and end with 128 plus the signal's
// number; hb362-cli says what was interrupted and what the controller may hold.
#include "cli_run.h"
#include "fault_support.h"
#include "files.h"
#include "params/parameter_file.h"
#include "test_main.h"

#include <QProcess>
#include <csignal>

using namespace hb362;

namespace {

// Runs program in the working folder, sends it signalNumber once the simulator's log
// holds `when` (from `from` on), and waits for its end. The exit status, or -1 when
// it did not end by itself.
int shootWhen(QProcess& program, test::SimProcess& sim, const QString& when, int signalNumber,
              int from = 0) {
    if (!program.waitForStarted(5000))
        return -1;
    if (sim.waitForLog(when, 20000, from) < 0)
        return -1;
    ::kill(static_cast<pid_t>(program.processId()), signalNumber);
    if (!test::waitFor([&] { return program.state() == QProcess::NotRunning; }, 10000)) {
        program.kill();
        program.waitForFinished(5000);
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

} // namespace

class SignalsTest : public QObject {
    Q_OBJECT

  private slots:
    void cliTransfer_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QString>("when");     // the simulator's log line to shoot at
        QTest::addColumn<int>("signalNumber"); // what is sent
        QTest::addColumn<QString>("said");     // the line on standard error
        const QString unchanged = QStringLiteral("the controller's set was not changed");
        // Paced at the line rate, an upload lasts over two seconds.
        const QStringList paced{QStringLiteral("--pace")};
        QTest::newRow("upload, SIGINT")
            << QStringList{"upload", "-o", "out.HB362", "--port", "1"} << paced << "upload request"
            << SIGINT << "the upload was interrupted by SIGINT: " + unchanged;
        QTest::newRow("diff with the controller, SIGTERM")
            << QStringList{"diff", "set.HB362", "controller", "--port", "1"} << paced
            << "upload request" << SIGTERM << "the upload was interrupted by SIGTERM: " + unchanged;
        // Each block's 88 comes 400 ms late (see the test), so the download is shot
        // between its blocks.
        QTest::newRow("download, SIGTERM")
            << QStringList{"download", "set.HB362", "--port", "1"} << QStringList{}
            << "page 1 received" << SIGTERM
            << "the download was interrupted by SIGTERM: the controller may hold part of the "
               "new set";
        QTest::newRow("download --verify, SIGHUP during the verify")
            << QStringList{"download", "set.HB362", "--verify", "--port", "1"} << paced
            << "upload request" << SIGHUP
            << "the verify was interrupted by SIGHUP: the controller holds the whole new set";
        QTest::newRow("monitor during its scan, SIGINT")
            << QStringList{"monitor"} << QStringList{"--baud", "57600"} << "probe at 1200" << SIGINT
            << "the connection was interrupted by SIGINT: nothing was sent to the "
               "controller";
    }

    void cliTransfer() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, simOptions);
        QFETCH(QString, when);
        QFETCH(int, signalNumber);
        QFETCH(QString, said);
        test::TempWorkDir dir;
        test::SimProcess sim;
        QVERIFY(sim.start(simOptions));
        QVERIFY(dir.setPort(1, sim.device()));
        QVERIFY(WriteTextFile(dir.filePath(QStringLiteral("set.HB362")),
                              composeParameterFile(test::markerSet())));
        // The download's blocks are answered late once it has been announced.
        test::LogTrigger slow(sim, QStringLiteral("download announced"), 1,
                              [&] { sim.command(QStringLiteral("delay 400")); });

        QProcess cli;
        cli.start(test::cliPath(), arguments);
        const int status = shootWhen(cli, sim, when, signalNumber);
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(status == 128 + signalNumber, qPrintable(QString::number(status) + u' ' + err));
        QVERIFY2(err.contains(said), qPrintable(err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.HB362"))));
        test::runEventsFor(300);
        // The release goes out twice whenever the controller's port was open.
        const int releases = arguments[0] == u"monitor" ? 0 : 2;
        QCOMPARE(sim.countLog(QStringLiteral("RX F5 04 ")), releases);
        QCOMPARE(sim.countLog(QStringLiteral("upload complete")), 0);
    }

    // The window, shot in the middle of an upload (a logout, a kill), ends as its close
    // box would: the release twice, no message box, and the status of the signal.
    void windowUpload_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void windowUpload() {
        QFETCH(int, signalNumber);
        test::TempWorkDir dir;
        test::SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--pace")}));
        QVERIFY(dir.setPort(1, sim.device()));
        QProcess window;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(env);
        window.start(QStringLiteral(HB362_WINDOW_CHILD_PATH), {});
        const int status = shootWhen(window, sim, QStringLiteral("upload request"), signalNumber);
        QVERIFY2(status == 128 + signalNumber,
                 qPrintable(QString::number(status) + u' ' + window.readAllStandardError()));
        test::runEventsFor(300);
        QCOMPARE(sim.countLog(QStringLiteral("RX F5 04 ")), 2);
        QCOMPARE(sim.countLog(QStringLiteral("upload complete")), 0);
    }

    // The station window killed mid-download: the transfer under way is finished, the
    // controller released, and nothing is asked of a person who is not there.
    void stationWindowDownload() {
        test::TempWorkDir dir;
        test::SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--pace")}));
        QVERIFY(dir.setPort(1, sim.device()));
        ParameterValues values;
        values.code(1, 1) = QStringLiteral("0A 0B ");
        const QString file = dir.filePath(QStringLiteral("room.HB362"));
        QVERIFY(WriteTextFile(file, composeParameterFile(values)));
        QProcess station;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Its remembered choices go to a folder of the test's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        station.setProcessEnvironment(env);
        station.start(QStringLiteral(HB362_STATION_PATH),
                      {file, QStringLiteral("--start"), QStringLiteral("--log"),
                       dir.filePath(QStringLiteral("log.csv"))});
        const int status = shootWhen(station, sim, QStringLiteral("download announced"), SIGTERM);
        QVERIFY2(status == 128 + SIGTERM,
                 qPrintable(QString::number(status) + u' ' + station.readAllStandardError()));
        QCOMPARE(sim.countLog(QStringLiteral("download complete")), 1);
        QCOMPARE(sim.countLog(QStringLiteral("RX F5 04 ")), 2);
    }
};

HB362_QTEST(SignalsTest)
#include "signals_test.moc"
