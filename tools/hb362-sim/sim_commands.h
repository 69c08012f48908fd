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

// Applies one misbehaviour switch ("silent", "short-block 3", "delay 200", ...).
// Returns "" on success or why it failed; "unknown" when name is no switch at all.
QString applyMisbehaviour(Misbehaviour& faults, const QString& name, const QStringList& args);

} // namespace hb362::sim
