#pragma once

#include "misbehaviour.h"
#include "params/parameter_values.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace hb362::sim {

class SimLog;

// The controller's side of the conversation: recognises the program's commands in
// the byte stream and answers them from its own parameter set.
class ControllerSim : public QObject {
    Q_OBJECT
  public:
    struct Options {
        int probeBaud = 9600;  // the only speed at which the probe is answered
        QByteArray probeExtra; // bytes after the 66 of the probe answer
        QString version = QStringLiteral("V1.0");
        QString saveReceivedPath; // written after every complete download
        // After a complete download, answer the probe at the VOD rate the set names.
        bool probeAtVodBaud = false;
    };

    // send: bytes to the program; lineSpeed: the program's current speed in baud.
    ControllerSim(ParameterValues values, Options options, SimLog& log,
                  std::function<void(const QByteArray&)> send, std::function<int()> lineSpeed,
                  QObject* parent = nullptr);

    // Bytes from the program, in whatever pieces they arrive. Never fails.
    void receive(const QByteArray& bytes);

    Misbehaviour& misbehaviour() { return faults_; }
    Options& options() { return options_; }
    const ParameterValues& values() const { return values_; }

    // Another controller on the same port: this set, nothing half-received.
    void replaceController(const ParameterValues& values);

    // Writes the current set as a parameter file.
    bool save(const QString& path, QString* error) const;

    // After a download block is refused or the program falls quiet mid-download,
    // incoming bytes are looked at as commands again.
    static constexpr int kDownloadQuietMs = 2000;

  private:
    enum class State { Idle, Uploading, Downloading };

    void parse(QByteArray& dropped);
    bool takeCommand(QByteArray& dropped); // false: wait for more bytes
    void onProbe();
    void onUploadRequest();
    void onNextPage();
    void onDownloadAnnounce();
    void onDownloadBlock();
    void abandonDownload(const QString& why);
    void sendBlock(int block);
    void answer(QByteArray bytes);
    void deliver(const QByteArray& bytes); // now, or queued behind a trickle
    void onTrickleTick();

    ParameterValues values_;
    Options options_;
    Misbehaviour faults_;
    SimLog& log_;
    std::function<void(const QByteArray&)> send_;
    std::function<int()> lineSpeed_;

    State state_ = State::Idle;
    QByteArray pending_;    // received, not yet taken
    int nextPage_ = 1;      // upload: the page the next 88 asks for
    int downloadBlock_ = 0; // download: the block being received, 0 system, 1..7 page
    QByteArray block_;      // download: its bytes so far
    QTimer downloadQuiet_;
    QByteArray trickle_; // answer bytes still to go, one per trickle tick
    QTimer trickleTimer_;
};

} // namespace hb362::sim
