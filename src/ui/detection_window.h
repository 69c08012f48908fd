#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;

namespace hb362 {

class Detector;

// Form_自动连接: the small grey window that shows the port scan. Its load starts
// Timer检测连接; the tick runs the detector's scan and then unloads the window. A
// new instance serves each connect sequence.
class DetectionWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidthTwips = 4650;
    static constexpr int kHeightTwips = 4185;

    explicit DetectionWindow(Detector& detector, QWidget* parent = nullptr);

    QPlainTextEdit* log() const { return log_; } // Text显示
    QTimer& checkTimer() { return checkTimer_; } // Timer检测连接

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void onCheckTimer();
    void appendLog(const QString& text);

    QPointer<Detector> detector_;
    QPlainTextEdit* log_ = nullptr;
    QTimer checkTimer_;
    bool scanning_ = false;
    bool scanDone_ = false;
};

} // namespace hb362
