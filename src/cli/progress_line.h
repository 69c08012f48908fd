#pragma once

#include <QObject>
#include <QString>

namespace hb362 {
class Controller;
}

namespace hb362::cli {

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

} // namespace hb362::cli
