#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QRect>
#include <array>
#include <utility>

class QLabel;
class QPushButton;

namespace hb362 {

// The on-screen keyboard of page 4 (objectName "FramePS2show"): a borderless grey
// panel with a keyboard drawing, 104 key markers over its keys and two buttons.
// It keeps SelectedKey, the key marked red; the main window reacts to its signals.
class KeyPicker : public QFrame {
    Q_OBJECT
  public:
    explicit KeyPicker(QWidget* parent = nullptr);

    // Twips, relative to the picker: the panel, and the marker of key 0..104
    // (0 is the spare marker on the bottom edge, never seen).
    static constexpr int kWidthTwips = 9495;
    static constexpr int kHeightTwips = 2655;
    static QRect markerTwips(int key);

    int SelectedKey() const { return selectedKey_; }
    void setSelectedKey(int key); // 0..104, anything else counts as 0

    // Redraws the marks: hover magenta, selected red, hover drawn last; 0 = none.
    void fun鼠标经过(int hover, int selected);

    // Labelps2鼠标经过(k), k = 0..104.
    QLabel* marker(int key) const;
    QPushButton* clearButton() const; // Command清除按键
    QPushButton* hideButton() const;  // Command隐藏
    QWidget* drawing() const;         // Image1

  signals:
    // A key marker was clicked; SelectedKey is k and k alone is marked red already.
    void keyClicked(int key);
    // The clear button: SelectedKey is 0 and nothing is marked already.
    void clearClicked();
    // The hide button: the picker has hidden itself.
    void hideClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // While on show the picker hides the window's controls under it: they leave the
    // tab order, and get their focus policy back when it hides.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int selectedKey_ = 1;
    std::array<QLabel*, 105> markers_{};
    QPushButton* clear_ = nullptr;
    QPushButton* hide_ = nullptr;
    QWidget* drawing_ = nullptr;
    QList<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> covered_;

    void releaseCovered();
};

} // namespace hb362
