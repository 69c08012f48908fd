#include "commands.h"
#include "controller.h"
#include "controller_view.h"
#include "params/code_text.h"

namespace hb362 {

namespace {

// Version bytes 00..7F are their ASCII characters; above that the byte is read as
// Latin-1, so every byte shows as one visible character and none is lost.
QString versionText(const QString& byteText) {
    const QString digits = withoutBlanks(byteText).mid(4);
    QString text;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const QString pair = digits.mid(i, 2);
        const int value = hexValue(pair);
        text += QChar(char16_t(value));
    }
    return text;
}

} // namespace

void Controller::DispatchMessages() {
    // The timer's handler is never entered twice: the upload below runs events.
    if (dispatching_)
        return;
    dispatching_ = true;
    receiveIdleTimer_.stop();

    const QString message = buffers_.MessageBuffer();
    if (message.startsWith(commands::kInfrared))
        view_.showInfraredCode(message.mid(commands::kInfrared.size()));
    if (message.startsWith(commands::kWallPanel))
        view_.showWallPanelCode(message.mid(commands::kWallPanel.size()));
    if (message.startsWith(commands::kVersionReply)) {
        view_.showVersion(versionText(message));
        if (uploadOnVersionReply_)
            ReadAllFromController();
    }

    buffers_.clearMessage();
    dispatching_ = false;
}

} // namespace hb362
