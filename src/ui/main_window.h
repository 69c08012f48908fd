#pragma once

#include "baud_combo.h"
#include "params/parameter_set.h"
#include "protocol/controller.h"
#include "protocol/controller_view.h"

#include <QColor>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace hb362 {

class DetectionWindow;
class KeyPicker;

// Form1, the main window: one interface page at a time in 55 code boxes, the baud
// combos and flags, the buttons, the received-code lines and the key picker. It owns
// the parameter set and the controller, and shows what the controller asks for.
class MainWindow : public QWidget, public ControllerView {
    Q_OBJECT
  public:
    struct Options {
        // Run the connect sequence 1 ms after the load (the program does; most
        // tests do not, so that no port is scanned unless a test wants it).
        bool autoConnect = true;
    };

    static constexpr int kClientWidthTwips = 12435;
    static constexpr int kClientHeightTwips = 10590;
    static constexpr int kParkedTop = 20000; // Text修改备注 not in use

    static inline const QColor kGreen{0, 255, 0};
    static inline const QColor kBoxGrey{224, 224, 224};
    static inline const QColor kCaptionColor{64, 64, 0};
    static inline const QColor kNumberColor{128, 128, 128};
    static inline const QColor kFrameCaptionColor{0, 0, 255};

    MainWindow();
    explicit MainWindow(Options options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Window state.
    int CurrentEntry() const { return currentEntry_; }
    int SelectedKey() const;
    int RenameIndex = 0;

    // Part of the window the tests and the later handlers reach.
    ParameterSet& parameters() { return set_; }
    Controller& controller() { return *controller_; }
    QLineEdit* codeBox(int i) const { return boxes_[i]; }         // Text1(0..55)
    QLabel* captionLabel(int i) const { return captions_[i]; }    // Label1(0..55)
    QLabel* numberLabel(int i) const { return numbers_[i]; }      // La(0..55)
    QRadioButton* selector(int p) const { return selectors_[p]; } // Option接口(0..7)
    BaudCombo* baudCombo(int j) const { return combos_[j]; }      // Combo波特率(0..3)
    KeyPicker* keyPicker() const { return picker_; }              // FramePS2show
    QCheckBox* serialFlagBox() const { return checkSerial_; }     // Check串口上行
    QCheckBox* keyboardFlagBox() const { return checkKeyboard_; } // Checkps2上行
    QLabel* tipLabel() const { return tip_; }                     // Label提示
    QLabel* wallPanelLabel() const { return wallPanel_; }         // Label墙板收码
    QLabel* infraredLabel() const { return infrared_; }           // Label红外收码
    QLabel* versionLabel() const { return version_; }             // Label_vision
    QLabel* ps2HexLabel() const { return ps2hex_; }               // Label_ps2hex
    QLineEdit* renameBox() const { return renameBox_; }           // Text修改备注
    QMenu* captionMenu() const { return captionMenu_; }           // 菜单
    QMenu* renameMenu() const { return renameMenu_; }             // 重命名菜单
    QLabel* pictureArea() const { return picture_; }              // Image公司图片
    QPushButton* connectButton() const { return connectButton_; } // Command连接中控
    QPushButton* downloadButton() const { return downloadButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* loadButton() const { return loadButton_; }
    QPushButton* uploadButton() const { return uploadButton_; }
    QPushButton* exitButton() const { return exitButton_; }
    QTimer& Timerloaddelay() { return loadTimer_; }
    DetectionWindow* detectionWindow() const { return detectionWindow_.get(); }

    // Pages and code boxes.
    void ShowPage(int page);
    void onSelectorClicked(int page); // Option接口(i) click
    bool isCodeBoxGreen(int i) const;

    // The parameter file and the entry names (filled in main_window_files.cpp).
    void SaveParameterFile();
    void LoadParameterFile();
    void onCaptionPressed(int i, Qt::MouseButton button);
    void 重命名_Click();
    void 确认_Click();
    void onRenameBoxPressed(Qt::MouseButton button);
    void SuppressContextMenu(QLineEdit* box);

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Construction (main_window.cpp).
    void buildLayout();
    void buildInterfaceFrame();
    void fitSelectorCaptions();
    void buildProtocolFrame();
    void buildBottomFrame();
    void connectHandlers();
    void windowLoad();
    void InitMainWindow();
    void onLoadTimer();

    // Pages and code boxes (main_window_pages.cpp).
    void onCodeBoxChanged(int i);
    bool codeBoxKeyPress(int i, QKeyEvent* event);
    void onCodeBoxFocus(int i, bool gained);
    void onCodeBoxClicked(int i);
    void onBaudComboActivated();
    void onKeyClicked(int key);
    void onKeyCleared();
    void setBoxColor(QLineEdit* box, const QColor& color);
    void setSelectorColor(int page, const QColor& color);

    // The boxes show the flags; a click on a box sets its flag.
    void showFlags();

    ParameterSet set_;
    std::unique_ptr<Controller> controller_;
    Options options_;

    int currentEntry_ = 0;
    QTimer loadTimer_;
    bool loadTickRunning_ = false;
    bool loadTickDone_ = false;
    bool loadTimerHeld_ = false; // stopped by the transfer lock, not by its own tick
    bool closing_ = false;

    QGroupBox* interfaceFrame_ = nullptr;
    QGroupBox* protocolFrame_ = nullptr;
    QGroupBox* bottomFrame_ = nullptr;
    std::array<QRadioButton*, 8> selectors_{};
    std::array<QLineEdit*, 56> boxes_{};
    std::array<QLabel*, 56> captions_{};
    std::array<QLabel*, 56> numbers_{};
    std::array<BaudCombo*, 4> combos_{};
    QHash<QObject*, int> boxIndex_;
    QHash<QObject*, int> captionIndex_;
    QLabel* tip_ = nullptr;
    QLabel* wallPanel_ = nullptr;
    QLabel* infrared_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* ps2hex_ = nullptr;
    QLineEdit* renameBox_ = nullptr;
    QMenu* captionMenu_ = nullptr;
    QMenu* renameMenu_ = nullptr;
    QLabel* picture_ = nullptr;
    QCheckBox* checkSerial_ = nullptr;
    QCheckBox* checkKeyboard_ = nullptr;
    QPushButton* connectButton_ = nullptr;
    QPushButton* downloadButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* uploadButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    KeyPicker* picker_ = nullptr;
    std::unique_ptr<DetectionWindow> detectionWindow_;
};

} // namespace hb362
