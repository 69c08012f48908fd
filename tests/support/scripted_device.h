#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace hb362::test {

// One exchange of a script: once the program has written `expect` (byte text), `reply`
// (byte text) arrives afterMs later.
struct ScriptStep {
    QString expect;
    QString reply;
    int afterMs = 5;
};

// A controller in process that follows a script, for SerialLink::useDevice: the
// protocol's sequences run against it without a pseudo-terminal or a child process.
// The steps are taken in order; everything the program writes is kept.
//
//     ScriptedDevice device({{"F5 08 ", "08 "}, {systemBlock, "88 "}});
//     controller.mainPort().useDevice(&device);
//     controller.mainPort().open();
//     ... run the sequence ...
//     EXPECT_EQ(device.written(), ...);   // what went out, write by write
class ScriptedDevice : public QIODevice {
    Q_OBJECT
  public:
    explicit ScriptedDevice(QList<ScriptStep> script, QObject* parent = nullptr);

    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

    // Every write of the program as byte text, in order.
    const QStringList& written() const { return written_; }
    // The steps whose `expect` has been written, in order.
    int stepsReached() const { return next_; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

  private:
    QList<ScriptStep> script_;
    int next_ = 0;
    QByteArray unmatched_; // written since the last step matched
    QByteArray arrived_;   // replies not yet read
    QStringList written_;
};

} // namespace hb362::test
