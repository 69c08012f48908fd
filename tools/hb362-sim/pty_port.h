#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace hb362::sim {

// The simulator's end of a pseudo-terminal pair. The program opens the slave side
// as its serial port; everything here happens on the master side, except that a
// copy of the slave stays open so the master never sees EIO when the program
// closes its port.
class PtyPort : public QObject {
    Q_OBJECT
  public:
    explicit PtyPort(QObject* parent = nullptr);
    ~PtyPort() override;

    bool open(QString* error);
    bool isOpen() const { return master_ >= 0; }
    QString slavePath() const { return slavePath_; }

    // A symbolic link to the slave, removed again by removeLink() or on destruction.
    bool makeLink(const QString& path, QString* error);
    void removeLink();

    // The speed the program set on its side, in baud; 0 when unknown.
    int lineSpeed() const;

    // Queues bytes for the program. Paced output leaves at the line rate of the
    // port's current speed, 11 bits a byte (8 data bits, 2 stop bits). Paced input
    // is handed on only once it would have crossed the line at that rate, since a
    // pseudo-terminal delivers the program's bytes at once.
    void send(const QByteArray& bytes);
    void setPaced(bool paced);

    // Closes both sides: the program sees its device vanish.
    void hangup();

  signals:
    void received(const QByteArray& bytes);
    void sent(const QByteArray& bytes); // one chunk as it went to the driver

  private:
    void onReadable();
    void writeSome(qsizetype most);
    void pump();
    void onPaceTick();
    void takeIn(const QByteArray& bytes);
    void scheduleInbound();
    void onInboundTimer();

    int master_ = -1;
    int slaveCopy_ = -1;
    QString slavePath_;
    QString linkPath_;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QByteArray queue_;
    bool paced_ = false;
    QTimer paceTimer_;
    QElapsedTimer paceClock_;
    qint64 paceLastNs_ = 0;
    double paceCredit_ = 0; // bytes the line could have carried but has not yet
    QTimer inboundTimer_;
    QElapsedTimer lineClock_;
    qint64 inboundLineFreeNs_ = 0;             // when the line towards us is free again
    QList<QPair<qint64, QByteArray>> inbound_; // bytes on the line, with their arrival
};

} // namespace hb362::sim
