#pragma once

#include "protocol/station_types.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace hb362::cli {

// What provision shows on standard output. On a terminal: one line per watched port,
// kept current in place, and a line of counts under them; results that need more
// words (a failure's differences) are printed above that block. Elsewhere (a file, a
// pipe): one line per event with its time, and no cursor movement.
class ProvisionBoard {
  public:
    struct PortLabel {
        int number = 0;
        QString device;
    };
    ProvisionBoard(const QList<PortLabel>& ports, bool terminal);

    void portChanged(int port, const PortState& state);
    // The result of one controller; written: its log row is safely stored.
    void finished(const StationResult& result, bool written, const QString& why);
    // A line for people, above the block on a terminal.
    void note(const QString& line);
    // The block is left as it stands; what follows starts below it.
    void close();

    int ok() const { return ok_; }
    int failed() const { return failed_; }
    double averageSeconds() const { return done() ? seconds_ / done() : 0; }
    int done() const { return ok_ + failed_; }

  private:
    QString portName(int port) const;
    QString portLine(int port) const;
    QString countsLine() const;
    void event(int port, const QString& text);
    void redraw();

    QList<PortLabel> ports_;
    QMap<int, QString> states_;
    QSet<int> awaitingSwap_; // a result is shown until its controller goes
    bool terminal_;
    int drawnLines_ = 0;
    int ok_ = 0;
    int failed_ = 0;
    double seconds_ = 0;
};

// A port's state in words: "waiting", "found at 9600 baud", "downloading 3/8", ...
QString stateWords(const PortState& state);

} // namespace hb362::cli
