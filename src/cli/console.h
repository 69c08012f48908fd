#pragma once

#include "params/blocks.h"
#include "protocol/controller_view.h"
#include "serial/serial_link.h"

#include <QObject>
#include <QString>
#include <functional>

namespace hb362 {
class Controller;
}

namespace hb362::cli {

// Both print their line through printable(): a text from the controller or from a
// file must not steer the terminal.
// A line on standard output (a result), flushed at once so a pipe sees it as it comes.
// Once standard output is closed (the reader of a pipe has gone) nothing more is
// written there and the handler given to whenOutputCloses runs once.
void printResult(const QString& line);
void whenOutputCloses(std::function<void()> handler);
// A line on standard error (for people); ends a progress line first.
void printMessage(const QString& line);

// Outside text made safe for a terminal: control characters (C0, DEL, C1) and the
// characters that reorder or break lines become escapes like \x1B or \u{202E}.
QString printable(const QString& text);
// printable() in double quotes, with a quote inside shown as \".
QString quotedText(const QString& text);

// "port 3 (/dev/ttyUSB0)", or "port 3" when no device stands behind the number.
QString portLabel(int portNumber);

// Why a port would not open, in words a person can act on.
QString openFailureText(int portNumber, OpenFailure why, const QString& error);

// "upload: 3/8 blocks" kept on one terminal line while a transfer runs; nothing at
// all when standard error is not a terminal (a log file or a pipe).
class ProgressLine : public QObject {
  public:
    ProgressLine(Controller& controller, const QString& what);
    ~ProgressLine() override;

  private:
    void show(int done, int total);
    QString what_;
    bool enabled_;
};

// Prints a scan's log line by line as each probe ends, and why a port could not be
// opened; numbers with no device behind them are gathered into one line.
class ScanLog : public QObject {
  public:
    explicit ScanLog(Detector& detector);
    ~ScanLog() override;

  private:
    void append(const QString& text);
    void skipped(int portNumber, OpenFailure why, const QString& error);
    void flushMissing();

    QString pending_;
    int missingFirst_ = 0;
    int missingLast_ = 0;
};

// The protocol's view on a console: message boxes become lines on standard error,
// the detection window becomes a scan run at once with its log printed, and the
// controller's own reports become result lines when asked for.
class ConsoleView : public ControllerView {
  public:
    // Takes the controller's reports and its refusals, and lets the lock hold its timer.
    void attach(Controller& controller);
    // Print infrared, wall-panel and version reports on standard output.
    void setPrintReports(bool on) { printReports_ = on; }

    void showMessage(const QString& text) override;
    void showDetectionWindow(Detector& detector) override;
    void SetControlsEnabled(bool enabled) override;

  private:
    void showDownloadRefused(const UnsendableCode& code);
    void showInfraredCode(const QString& tail);
    void showWallPanelCode(const QString& tail);
    void showVersion(const QString& version);
    void report(const QString& kind, const QString& text);

    Controller* controller_ = nullptr;
    bool printReports_ = false;
};

// Names an unsendable code for people: where it is and what is wrong with it.
QString refusalText(const UnsendableCode& code, const QString& text);

// "page 3 (中控串口到VOD) entry 12": how every message names an entry.
QString entryName(int page, int entry);

} // namespace hb362::cli
