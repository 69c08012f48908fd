#pragma once

#include "caption_frame.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace hb362 {

class BaudCombo;

// FrameBottom: the three baud rates Combo波特率(1..3) with their captions (combo 0 is
// the spare, hidden), the two flag boxes, the six buttons and the picture area.
class BottomFrame : public CaptionFrame {
    Q_OBJECT
  public:
    explicit BottomFrame(QWidget* parent);

    BaudCombo* combo(int j) const { return combos_[j]; }

    // A flag is 0 unticked, 1 ticked or 2 greyed.
    void showFlags(int serialFlag, int keyboardFlag);
    void setFlagsAdjustable(bool adjustable);
    void setUploadShown(bool shown);
    void setPictureShown(bool shown);

    // The fonts of the baud captions and of the rates: the frame's own, or smaller
    // where a text would not fit its place. Again after every change of the places'
    // scale.
    void fitFonts();

  signals:
    void connectClicked();
    void downloadClicked();
    void saveClicked();
    void loadClicked();
    void uploadClicked();
    void exitClicked();
    // A rate chosen from one of the three lists.
    void baudChosen();
    // The user or showFlags() changed a flag box.
    void serialFlagChanged(int flag);
    void keyboardFlagChanged(int flag);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void addBaudCaptions();
    void addBaudCombos();
    QPushButton* addButton(const QString& name, const QString& text, int left, int top,
                           int width = 1455);

    std::array<QLabel*, 3> baudCaptions_{};
    std::array<BaudCombo*, 4> combos_{};
    QCheckBox* checkSerial_ = nullptr;
    QCheckBox* checkKeyboard_ = nullptr;
    QPushButton* uploadButton_ = nullptr;
    QLabel* picture_ = nullptr;
};

} // namespace hb362
