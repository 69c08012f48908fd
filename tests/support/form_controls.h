#pragma once

// The main window's controls as a test reaches them: by the object names the window
// gives them, the way an accessibility tool or a user's script would.

#include "ui/baud_combo.h"
#include "ui/detection_window.h"
#include "ui/key_picker.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <stdexcept>

namespace hb362::test {

// The child of root called name, of type T. A missing control throws, and the test
// that looked for it fails there.
template <typename T> T* child(const QObject& root, const QString& name) {
    T* found = root.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("no control named " + name.toStdString());
    return found;
}

class FormControls {
  public:
    explicit FormControls(const QWidget& window) : window_(window) {}

    QLineEdit* codeBox(int i) const;        // Text1(0..55)
    QLabel* captionLabel(int i) const;      // Label1(0..55)
    QLabel* numberLabel(int i) const;       // La(0..55)
    QRadioButton* selector(int page) const; // Option接口(0..7)
    BaudCombo* baudCombo(int j) const;      // Combo波特率(0..3)
    KeyPicker* keyPicker() const;           // FramePS2show
    QCheckBox* serialFlagBox() const;       // Check串口上行
    QCheckBox* keyboardFlagBox() const;     // Checkps2上行
    QLabel* tipLabel() const;               // Label提示
    QLabel* wallPanelLabel() const;         // Label墙板收码
    QLabel* infraredLabel() const;          // Label红外收码
    QLabel* versionLabel() const;           // Label_vision
    QLabel* ps2HexLabel() const;            // Label_ps2hex
    QLineEdit* renameBox() const;           // Text修改备注
    QMenu* captionMenu() const;             // 菜单
    QMenu* renameMenu() const;              // 重命名菜单
    QLabel* pictureArea() const;            // Image公司图片
    QPushButton* connectButton() const;     // Command连接中控
    QPushButton* downloadButton() const;    // Command下载
    QPushButton* saveButton() const;        // Command保存到电脑
    QPushButton* loadButton() const;        // Command读取电脑文件
    QPushButton* uploadButton() const;      // Command上传参数
    QPushButton* exitButton() const;        // Command退出
    QTimer* loadTimer() const;              // Timerloaddelay
    // Form_自动连接, a window of its own: the one on hand, or null before any scan.
    DetectionWindow* detectionWindow() const;

  private:
    const QWidget& window_;
};

inline FormControls controls(const QWidget& window) {
    return FormControls(window);
}

} // namespace hb362::test
