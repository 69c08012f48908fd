/*
 * Finds the main form's controls by object name through child<T>() on window_, so a test can reach
 * each control without the form exposing it. Each accessor maps one role to one fixed name.
 * Controls that repeat, such as code boxes, labels, page selectors and baud boxes, are told apart
 * by an index appended to the name: codeBox(3) looks for Text1_3, and baudCombo(2) for Combo波特率_2.
 * Non-widget children, such as the load timer and the menus, are looked up the same way. The
 * detection window is the exception: it is searched for among the application's top-level widgets.
 */
#include "form_controls.h"

#include <QApplication>

namespace hb362::test {

QLineEdit* FormControls::codeBox(int i) const {
    return child<QLineEdit>(window_, QStringLiteral("Text1_%1").arg(i));
}
QLabel* FormControls::captionLabel(int i) const {
    return child<QLabel>(window_, QStringLiteral("Label1_%1").arg(i));
}
QLabel* FormControls::numberLabel(int i) const {
    return child<QLabel>(window_, QStringLiteral("La_%1").arg(i));
}
// page is used only as the suffix of the name. Nothing here checks that it is in range.
QRadioButton* FormControls::selector(int page) const {
    return child<QRadioButton>(window_, QStringLiteral("Option接口_%1").arg(page));
}
BaudCombo* FormControls::baudCombo(int j) const {
    return child<BaudCombo>(window_, QStringLiteral("Combo波特率_%1").arg(j));
}
KeyPicker* FormControls::keyPicker() const {
    return child<KeyPicker>(window_, QStringLiteral("FramePS2show"));
}
QCheckBox* FormControls::serialFlagBox() const {
    return child<QCheckBox>(window_, QStringLiteral("Check串口上行"));
}
QCheckBox* FormControls::keyboardFlagBox() const {
    return child<QCheckBox>(window_, QStringLiteral("Checkps2上行"));
}
QLabel* FormControls::tipLabel() const {
    return child<QLabel>(window_, QStringLiteral("Label提示"));
}
QLabel* FormControls::wallPanelLabel() const {
    return child<QLabel>(window_, QStringLiteral("Label墙板收码"));
}
QLabel* FormControls::infraredLabel() const {
    return child<QLabel>(window_, QStringLiteral("Label红外收码"));
}
QLabel* FormControls::versionLabel() const {
    return child<QLabel>(window_, QStringLiteral("Label_vision"));
}
QLabel* FormControls::ps2HexLabel() const {
    return child<QLabel>(window_, QStringLiteral("Label_ps2hex"));
}
QLineEdit* FormControls::renameBox() const {
    return child<QLineEdit>(window_, QStringLiteral("Text修改备注"));
}
QMenu* FormControls::captionMenu() const {
    return child<QMenu>(window_, QStringLiteral("菜单"));
}
QMenu* FormControls::renameMenu() const {
    return child<QMenu>(window_, QStringLiteral("重命名菜单"));
}
QLabel* FormControls::pictureArea() const {
    return child<QLabel>(window_, QStringLiteral("Image公司图片"));
}
QPushButton* FormControls::connectButton() const {
    return child<QPushButton>(window_, QStringLiteral("Command连接中控"));
}
QPushButton* FormControls::downloadButton() const {
    return child<QPushButton>(window_, QStringLiteral("Command下载"));
}
QPushButton* FormControls::saveButton() const {
    return child<QPushButton>(window_, QStringLiteral("Command保存到电脑"));
}
QPushButton* FormControls::loadButton() const {
    return child<QPushButton>(window_, QStringLiteral("Command读取电脑文件"));
}
QPushButton* FormControls::uploadButton() const {
    return child<QPushButton>(window_, QStringLiteral("Command上传参数"));
}
QPushButton* FormControls::exitButton() const {
    return child<QPushButton>(window_, QStringLiteral("Command退出"));
}
// A QTimer is an object but not a widget, so child<T>() must accept any QObject type for this
// lookup to work.
QTimer* FormControls::loadTimer() const {
    return child<QTimer>(window_, QStringLiteral("Timerloaddelay"));
}

// Returns null when no detection window is open. It throws as soon as a second one turns up, so a
// test never acts on one of several windows picked by chance.
DetectionWindow* FormControls::detectionWindow() const {
    DetectionWindow* found = nullptr;
    // Every top-level widget is examined, and the ones of other types are skipped, so the throw
    // can catch a duplicate anywhere in the list.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* candidate = qobject_cast<DetectionWindow*>(top);
        if (!candidate)
            continue;
        if (found)
            throw std::runtime_error("more than one detection window");
        found = candidate;
    }
    return found;
}

} // namespace hb362::test
