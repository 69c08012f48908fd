#pragma once

#include "params/parameter_values.h"
#include "protocol/station.h"

#include <QDate>
#include <QFrame>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSettings;
class QTableWidget;

namespace hb362::station {

// One watched port: its number and device, a word on a colour for its state, the
// version of the controller on it and the time of its last result.
class PortTile : public QFrame {
  public:
    PortTile(int number, const QString& device, QWidget* parent);
    void showState(const PortState& state);
    void showResult(const StationResult& result);
    QString word() const;
    QColor color() const;

  private:
    void paint(const QString& word, const QColor& color);
    QLabel* state_;
    QLabel* version_;
    QLabel* last_;
    QColor color_;
    bool resultShown_ = false;
};

// The provisioning station's window: a template, the ports to watch, a tile per port,
// the counters and this run's log. The transfers and the log file are the Station's.
class StationWindow : public QWidget {
    Q_OBJECT
  public:
    struct Options {
        QString templateFile; // "" for the last one used
        bool start = false;   // begin watching at once
        QString logFile;      // "" for the default beside the template
        QString settingsFile; // "" for the user's configuration place (tests give a file)
    };
    explicit StationWindow(const Options& options, QWidget* parent = nullptr);
    ~StationWindow() override;

    // Reads and checks a template; the start button follows.
    void loadTemplate(const QString& path);
    void startWatching();
    void stopWatching();
    bool running() const { return station_ != nullptr; }
    // Ends the program's window without asking (a logout, a kill): every port is
    // released first, as on 确定 when the window is closed by hand.
    void stopAndClose();
    // The log file that the next start appends to (or the one in use).
    QString logPath() const;
    // The table as text, a row per line and cells split by tabs, newest first.
    QString tableText() const;
    // The ports the next start watches, with their devices.
    QList<Station::Port> chosenPorts() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    void buildTemplateRow(QGridLayout* grid);
    void buildPortChoice(QGridLayout* grid);
    void updateControls();
    void onFinished(const StationResult& result, bool written, const QString& why);
    void onStopped();
    void chooseTemplate();
    void chooseLog();
    void copyTable();
    void showStatus(const QString& text, bool error);
    void rememberChoices();

    std::unique_ptr<QSettings> settings_;
    QString templatePath_;
    std::optional<ParameterValues> template_;
    QString chosenLog_; // set by --log or the log button
    QString runLog_;    // the file the running station appends to
    QString refusal_;
    Station* station_ = nullptr;
    bool stopping_ = false;
    bool closeAfterStop_ = false;
    QMap<int, PortTile*> tiles_;
    int ok_ = 0;
    int failed_ = 0;
    double seconds_ = 0;

    QPushButton* templateButton_ = nullptr;
    QLabel* templatePathLabel_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    QLabel* shaLabel_ = nullptr;
    QLabel* refusalLabel_ = nullptr;
    QRadioButton* allPorts_ = nullptr;
    QRadioButton* listedPorts_ = nullptr;
    QList<QCheckBox*> portBoxes_;
    QLabel* logLabel_ = nullptr;
    QPushButton* logButton_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* tileArea_ = nullptr;
    QGridLayout* tileGrid_ = nullptr;
    QLabel* counters_ = nullptr;
    QTableWidget* table_ = nullptr;
};

} // namespace hb362::station
