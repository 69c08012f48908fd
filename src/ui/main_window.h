#pragma once

#include "params/parameter_set.h"
#include "protocol/controller.h"
#include "protocol/controller_view.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

namespace hb362 {

class BottomFrame;
class DetectionWindow;
class InterfaceFrame;
class KeyPicker;
class EntriesFrame;
class ScreenFit;

// Form1, the main window: one interface page at a time in 55 code boxes, the baud
// combos and flags, the buttons, the received-code lines and the key picker. Its three
// frames build the controls and tell what the user did; the window owns the parameter
// set and the controller, decides what follows, and shows what the controller asks for.
class MainWindow : public QWidget, public ControllerView {
    Q_OBJECT
  public:
    struct Options {
        // Run the connect sequence 1 ms after the load (the program does; most
        // tests do not, so that no port is scanned unless a test wants it).
        bool autoConnect = true;
        // A parameter file to load once the connect sequence has ended (with its
        // automatic read, or with the failed connection), as the load button does.
        QString startFile{};
    };

    static constexpr int kClientWidthTwips = 12435;
    static constexpr int kClientHeightTwips = 10590;

    MainWindow();
    explicit MainWindow(Options options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Window state: the entry last clicked or edited, and the entry being renamed
    // (0 before any).
    int CurrentEntry() const { return currentEntry_; }
    int RenameIndex = 0;
    // The page on show, 1..7: code-box edits, the key picker and a learnt infrared
    // code store into it. Only ShowPage and the start set it.
    int CurrentPage() const { return currentPage_; }

    ParameterSet& parameters() { return set_; }
    // Keeps the window inside the screen it is on.
    ScreenFit& screenFit() { return *screenFit_; }
    Controller& controller() { return *controller_; }

    // Pages and code boxes.
    void ShowPage(int page);
    void onSelectorClicked(int page); // Option接口(i) click

    // The parameter file and the entry names (filled in main_window_files.cpp).
    void SaveParameterFile();
    void LoadParameterFile();
    // Loads `path` as the load button loads the chosen file.
    void loadParameterFileFrom(const QString& path);
    void 重命名_Click();
    void 确认_Click();

    // ControllerView.
    void showMessage(const QString& text) override;
    void showDetectionWindow(Detector& detector) override;
    void SetControlsEnabled(bool enabled) override;

    // What the controller tells through its signals.
    void setMainWindowEnabled(bool enabled);
    void setCaptionSuffix(const QString& suffix);
    void showMainWindow();
    void showUploadedSet();
    void showDownloadRefused(const UnsendableCode& code);
    void showInfraredCode(const QString& tail);
    void showWallPanelCode(const QString& tail);
    void showVersion(const QString& version);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Construction (main_window.cpp).
    void buildLayout();
    void connectHandlers();
    void windowLoad();
    void InitMainWindow();
    void onLoadTimer();
    void loadStartFileWhenReady();
    void loadStartFile();

    // Pages and code boxes (main_window_pages.cpp).
    void onCodeBoxChanged(int i);
    void onCodeBoxFocus(int i, bool gained);
    void onCodeBoxClicked(int i);
    void onBaudComboActivated();
    void onKeyClicked(int key);
    void onKeyCleared();
    QLineEdit* box(int i) const;

    // Entry names (main_window_files.cpp).
    void onCaptionPressed(int i, Qt::MouseButton button);
    void onRenameBoxPressed(Qt::MouseButton button);

    // The boxes show the flags; a click on a box sets its flag.
    void showFlags();

    ParameterSet set_;
    std::unique_ptr<Controller> controller_;
    Options options_;

    int currentPage_ = 1;
    int currentEntry_ = 0;
    QTimer* loadTimer_ = nullptr;
    bool loadTickRunning_ = false;
    bool loadTickDone_ = false;
    bool loadTimerHeld_ = false; // stopped by the transfer lock, not by its own tick
    bool closing_ = false;
    bool startReadSeen_ = false; // the version reply came, and its read with it

    InterfaceFrame* interfaceFrame_ = nullptr;
    EntriesFrame* entriesFrame_ = nullptr;
    BottomFrame* bottomFrame_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* ps2hex_ = nullptr;
    QMenu* captionMenu_ = nullptr;
    QMenu* renameMenu_ = nullptr;
    KeyPicker* picker_ = nullptr;
    ScreenFit* screenFit_ = nullptr;
    std::unique_ptr<DetectionWindow> detectionWindow_;
};

} // namespace hb362
