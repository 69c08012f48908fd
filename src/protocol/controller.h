#pragma once

#include "params/blocks.h"
#include "params/parameter_set.h"
#include "protocol/detector.h"
#include "serial/receive_buffers.h"
#include "serial/serial_link.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace hb362 {

class ControllerView;

// How a transfer ended, and where it stopped when it failed.
struct TransferOutcome {
    enum class Failure {
        None,        // every block went through
        Closing,     // the release has begun: nothing was sent
        Refused,     // a code on `page` (0: a baud text) could not be sent; nothing was sent
        Announce,    // the download's "F5 08 " got no 08
        SystemBlock, // the upload's command or the system block got no whole answer or no 88
        PageBlock,   // the block of `page` got no whole answer or no 88
    };
    Failure failure = Failure::None;
    int page = 0; // for Refused and PageBlock

    bool ok() const { return failure == Failure::None; }
};

// The conversation with the controller over the main port: connecting, the two
// transfers and the messages it sends by itself. Owns the main port, the receive
// texts and the receive-idle timer; asks the view for everything shown.
class Controller : public QObject {
    Q_OBJECT
  public:
    Controller(ParameterSet& set, ControllerView& view, QObject* parent = nullptr);
    ~Controller() override;

    ParameterSet& parameters() { return set_; }
    ReceiveBuffers& buffers() { return buffers_; }
    SerialLink& mainPort() { return mainPort_; }
    // Timer串口接收delay: restarted with 30 ms by every receive event of the main port;
    // its tick runs DispatchMessages. The transfer lock disables it; a countdown that
    // ends while it is disabled fires once it is enabled again.
    void setReceiveTimerEnabled(bool enabled);
    bool receiveTimerEnabled() const { return receiveTimerEnabled_; }

    // Finds the controller, opens the main port at 19200 and asks for the version.
    void ConnectToController();
    // Opens the main port on a known port number without a scan. The command-line
    // transfers leave out the version request, whose reply would start an upload.
    void openMainPortAt(int portNumber, bool requestVersion = true);
    // The same on a device named directly instead of a port number.
    void openMainPortOnDevice(const QString& device, bool requestVersion = true);

    TransferOutcome ReadAllFromController();
    bool fun上传块(int page);
    TransferOutcome WriteAllToController();
    QString fun下载块(int page);

    void DispatchMessages();
    // The window reads the whole set after every version reply; a pure listener
    // (the command line's monitor) only shows the version.
    void setUploadOnVersionReply(bool on) { uploadOnVersionReply_ = on; }

    // "F5 04 " twice with its 100 ms waits, then the port is closed. From here on no
    // message is dispatched and no transfer starts: the release is all that is sent.
    void sendRelease();
    bool closing() const { return closing_; }

  signals:
    // Each step of a transfer, for progress lines: done of total exchanges.
    void transferProgress(int done, int total);

    // The connect sequence: the main window is disabled while the detection window
    // scans and enabled again after it, and brought to the front at the end.
    void mainWindowEnabled(bool enabled);
    void mainWindowShown();
    // The window caption: the application title followed by suffix.
    void captionChanged(const QString& suffix);
    // After a successful upload: show page 1 of the set.
    void uploadedSetReady();
    // An upload has ended, its message box closed and the controls unlocked.
    void uploadEnded();
    // The download refuses a code or a baud text that cannot be sent.
    void downloadRefused(const hb362::UnsendableCode& code);

    // Messages the controller sends by itself.
    void infraredCode(const QString& tail);
    void wallPanelCode(const QString& tail);
    void versionReceived(const QString& version);

  private:
    void onBytesArrived();
    void onReceiveTimer();

    ParameterSet& set_;
    ControllerView& view_;
    ReceiveBuffers buffers_;
    SerialLink mainPort_;
    QTimer receiveIdleTimer_;
    std::unique_ptr<Detector> detector_;
    bool receiveTimerEnabled_ = true;
    bool receiveTimerDue_ = false;
    bool dispatching_ = false;
    bool uploadOnVersionReply_ = true;
    bool closing_ = false;
};

} // namespace hb362
