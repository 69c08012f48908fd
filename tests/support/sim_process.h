#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace hb362::test {

// The simulated controller hb362-sim as a child process, for end-to-end tests.
//
//     SimProcess sim;
//     ASSERT_TRUE(sim.start({"--baud", "4800"}));
//     TempWorkDir dir;
//     dir.setPort(1, sim.device());           // port 1 is the simulator now
//     ... the program's code talks to port 1 ...
//     ASSERT_TRUE(sim.waitForLog("RX F5 09 "));
//     ASSERT_TRUE(sim.command("short-block 3"));
//
// Its log ("<ms> RX F5 09 ", "<ms> TX 66 ", "<ms> EV <event>", see hb362-sim
// --help) is collected in memory as it is written. Every wait runs a local event
// loop until its condition holds or its deadline passes, so ports, timers and the
// simulator's output keep being served meanwhile.
class SimProcess {
  public:
    SimProcess();
    ~SimProcess(); // stops the simulator if it still runs and lets its device go
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts hb362-sim with these options (plus "--log -") and waits for its device
    // path. False when it did not start or gave no path in time.
    bool start(const QStringList& options = {}, int timeoutMs = 5000);
    // The pseudo-terminal to open as a serial port, e.g. "/dev/pts/4".
    QString device() const { return device_; }

    // Sends one stdin command and waits for its reply; true on "ok". Can be called
    // from inside another wait.
    bool command(const QString& line, int timeoutMs = 5000);
    // The reason of the last "error ..." reply (or "timeout").
    QString lastError() const { return lastError_; }

    // Log lines so far, without their time; mark() is their count, to wait for a
    // line written after some point.
    QStringList log() const;
    int mark() const { return static_cast<int>(log_.size()); }
    // The time of log line i in ms since the simulator started.
    qint64 logTimeMs(int i) const { return logTimes_.value(i, -1); }
    // Waits until a log line from index `from` on contains text. Returns its index,
    // or -1 on timeout.
    int waitForLog(const QString& text, int timeoutMs = 5000, int from = 0);
    // Number of log lines from `from` on that contain text.
    int countLog(const QString& text, int from = 0) const;

    // "quit", then waits for the exit (kills it after timeoutMs). True on a clean
    // exit with code 0.
    bool stop(int timeoutMs = 5000);
    bool running() const { return process_.state() != QProcess::NotRunning; }
    QProcess& process() { return process_; }

  private:
    void onOutput();
    // Runs events until done() or the deadline; true when done() held.
    template <typename Done> bool waitUntil(Done done, int timeoutMs);

    QProcess process_;
    QByteArray partial_;
    QString device_;
    QStringList log_;
    QList<qint64> logTimes_;
    int sentCommands_ = 0;
    QStringList replies_;
    QString lastError_;
    // The simulator's pseudo-terminal, held open by the test until this object goes:
    // a stopped or hung-up simulator's device number is then not handed to another
    // test's simulator, so a test that opens it again finds it dead, not someone else.
    int deviceHold_ = -1;
};

} // namespace hb362::test
