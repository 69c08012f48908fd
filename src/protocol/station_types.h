#pragma once

#include "params/set_compare.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

namespace hb362 {

// Where one watched port stands.
struct PortState {
    enum class Phase {
        Waiting,     // no controller answers; probing every rate in turn
        NoDevice,    // the device is not there (a cable pulled); looked for again
        Busy,        // another program holds the port; tried again later
        Found,       // a controller answered the probe at `baud`
        Downloading, // `step` of 8 blocks written
        Verifying,   // `step` of 8 blocks read back
        Done,        // the last result stands; waiting for the controller to go
        Stopped,     // no longer watched
    };
    Phase phase = Phase::Waiting;
    int step = 0;
    QString baud;
    QString version; // as the controller sent it, bytes read as Latin-1
};

// How one controller's provisioning ended.
struct StationResult {
    enum class Failure {
        None,
        Version,       // "F5 BB " got no version reply
        Announce,      // "F5 08 " got no 08
        DownloadBlock, // the system block (page 0) or page `page` got no 88
        ReadBack,      // the read-back of the system block (page 0) or `page` came short
        Differs,       // the read-back differs from the template in `differences`
        Interrupted,   // stopped after the download, before it could be checked
    };
    int port = 0;
    QString device;
    QString baud; // the rate the probe was answered at
    QString version;
    Failure failure = Failure::None;
    int page = 0;
    QList<Difference> differences;
    QString sha256; // of the set read back, as a parameter file ("" without a read-back)
    QDateTime finished;
    double seconds = 0; // from the probe's answer to the result

    bool ok() const { return failure == Failure::None; }
};

} // namespace hb362

Q_DECLARE_METATYPE(hb362::PortState)
Q_DECLARE_METATYPE(hb362::StationResult)
