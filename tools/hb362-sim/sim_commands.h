#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace hb362::sim {

class ControllerSim;
class PtyPort;
struct Misbehaviour;

// The text shown by --help: options and stdin commands.
QString helpText();

// Runs one stdin command line. Returns "" on success or why it failed.
class CommandRunner {
  public:
    CommandRunner(ControllerSim& controller, PtyPort& port, std::function<void()> quit)
        : controller_(controller), port_(port), quit_(std::move(quit)) {}

    QString run(const QString& line);

  private:
    ControllerSim& controller_;
    PtyPort& port_;
    std::function<void()> quit_;
};

// Bytes written as hexadecimal groups ("F5 77 0a", "F5770A"); false on anything
// else.
bool parseHexBytes(const QStringList& words, QByteArray* bytes);

// What became of a misbehaviour switch: set, refused for its arguments (reason says
// why), or not taken because the name is no switch at all.
struct SwitchResult {
    enum class Status { Applied, Refused, NoSuchSwitch };
    Status status = Status::Applied;
    QString reason;

    static SwitchResult refused(const QString& why) { return {Status::Refused, why}; }
};

// Applies one misbehaviour switch ("silent", "short-block 3", "delay 200", ...).
SwitchResult applyMisbehaviour(Misbehaviour& faults, const QString& name, const QStringList& args);

} // namespace hb362::sim
