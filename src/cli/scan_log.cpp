/*
 * Turns a Detector's signals into console lines. Log text is buffered in pending_ until a CR LF
 * completes a line. Runs of consecutive ports with no device are held in missingFirst_ and
 * missingLast_ and printed as one line. Other output first flushes the held run, so lines keep
 * their order. The destructor flushes both, printing any trailing partial log line as it stands.
 */
#include "scan_log.h"

#include "output.h"
#include "port_labels.h"

#include "protocol/detector.h"

#include <QCoreApplication>

namespace hb362::cli {

ScanLog::ScanLog(Detector& detector) {
    // Text that was cleared is dropped without being printed.
    connect(&detector, &Detector::logCleared, this, [this] { pending_.clear(); });
    connect(&detector, &Detector::logAppended, this, &ScanLog::append);
    connect(&detector, &Detector::portSkipped, this, &ScanLog::skipped);
}

ScanLog::~ScanLog() {
    flushMissing();
    if (!pending_.isEmpty())
        printMessage(pending_);
}

void ScanLog::append(const QString& text) {
    // The held run is printed first, so it comes before this text.
    flushMissing();
    pending_ += text;
    // A log line is complete once its verdict and CR LF have come.
    qsizetype end;
    while ((end = pending_.indexOf(QStringLiteral("\r\n"))) >= 0) {
        printMessage(pending_.left(end));
        // The extra 2 drops the CR LF as well; text after it waits for the next append.
        pending_.remove(0, end + 2);
    }
}

void ScanLog::skipped(int portNumber, OpenFailure why, const QString& error) {
    if (why == OpenFailure::NoDevice) {
        // A run grows only when this number follows its last one directly. So 3, 4, 5 print as
        // "ports 3 to 5", while 3 then 5 print as two lines.
        if (missingFirst_ != 0 && missingLast_ == portNumber - 1) {
            missingLast_ = portNumber;
            return;
        }
        flushMissing();
        missingFirst_ = missingLast_ = portNumber;
        return;
    }
    flushMissing();
    printMessage(openFailureText(portNumber, why, error));
}

void ScanLog::flushMissing() {
    if (missingFirst_ == 0)
        return;
    if (missingFirst_ == missingLast_)
        printMessage(
            QCoreApplication::translate("hb362-cli", "port %1: does not exist").arg(missingFirst_));
    else
        printMessage(QCoreApplication::translate("hb362-cli", "ports %1 to %2: do not exist")
                         .arg(missingFirst_)
                         .arg(missingLast_));
    missingFirst_ = missingLast_ = 0;
}

} // namespace hb362::cli
