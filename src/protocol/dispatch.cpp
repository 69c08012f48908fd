#include "controller.h"
#include "controller_view.h"
#include "serial/byte_text.h"
#include "wire_commands.h"

namespace hb362 {

namespace {

// Version bytes 00..7F are their ASCII characters; above that the byte is read as
// Latin-1, so every byte shows as one visible character and none is lost. Read in one
// pass: a burst of noise behind "F5 BB" can make a "version" of megabytes.
QString versionText(const QString& byteText) {
    return QString::fromLatin1(byteTextToBytes(byteText).mid(2));
}

} // namespace

void Controller::DispatchMessages() {
    // The timer's handler is never entered twice: the upload below runs events.
    if (dispatching_)
        return;
    // While the controller is being released nothing it says is acted upon: a version
    // reply now must not start an upload between the two releases.
    if (closing_) {
        receiveIdleTimer_.stop();
        buffers_.clearMessage();
        return;
    }
    dispatching_ = true;
    receiveIdleTimer_.stop();

    const QString message = buffers_.MessageBuffer();
    if (message.startsWith(commands::kInfrared))
        emit infraredCode(message.mid(commands::kInfrared.size()));
    if (message.startsWith(commands::kWallPanel))
        emit wallPanelCode(message.mid(commands::kWallPanel.size()));
    if (message.startsWith(commands::kVersionReply)) {
        emit versionReceived(versionText(message));
        if (uploadOnVersionReply_)
            ReadAllFromController();
    }

    buffers_.clearMessage();
    dispatching_ = false;
}

} // namespace hb362
