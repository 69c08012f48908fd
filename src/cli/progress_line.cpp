/*
 * Shows a transfer's progress on one standard-error line, fed by the controller's transferProgress
 * signal. The destructor calls endProgress(), so the object's scope should span the transfer it
 * reports.
 */
#include "progress_line.h"

#include "output.h"

#include "params/blocks.h"
#include "protocol/controller.h"

#include <QCoreApplication>
#include <unistd.h>

namespace hb362::cli {

ProgressLine::ProgressLine(Controller& controller, const QString& what)
    : what_(what), enabled_(isatty(STDERR_FILENO) == 1) {
    if (!enabled_)
        return;
    connect(&controller, &Controller::transferProgress, this, &ProgressLine::show);
    // Draws the line once before the first block answers, with the same total as later updates:
    // the system block plus every page.
    show(0, 1 + kPages);
}

ProgressLine::~ProgressLine() {
    endProgress();
}

void ProgressLine::show(int done, int total) {
    showProgress(QCoreApplication::translate("hb362-cli", "%1: %2/%3 blocks")
                     .arg(what_)
                     .arg(done)
                     .arg(total));
}

} // namespace hb362::cli
