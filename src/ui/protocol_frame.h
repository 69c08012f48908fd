#pragma once

#include "caption_frame.h"
#include "params/settings_file.h"

#include <QColor>
#include <QHash>
#include <array>

class QLabel;
class QLineEdit;

namespace hb362 {

// FrameProtocol, the middle of the window: 55 entries in three columns, each a
// caption Label1(i), a code box Text1(i) and its number La(i) (entry 0 is the spare,
// out of sight), the page tip, the two received-code lines and the rename box that
// is shown over a caption.
class ProtocolFrame : public CaptionFrame {
  public:
    static constexpr int kParkedTop = 20000; // twips: the rename box while not in use

    explicit ProtocolFrame(QWidget* parent);

    QLineEdit* box(int i) const { return boxes_[i]; }
    QLabel* caption(int i) const { return captions_[i]; }
    // The entry whose code box or caption this is, or 0.
    int boxIndex(const QObject* object) const { return boxIndex_.value(object, 0); }
    int captionIndex(const QObject* object) const { return captionIndex_.value(object, 0); }

    QLabel* tip() const { return tip_; }
    QLabel* wallPanel() const { return wallPanel_; }
    QLabel* infrared() const { return infrared_; }
    QLineEdit* renameBox() const { return renameBox_; }

    // The entries as the window first shows them: grey boxes, numbered, each caption
    // the name the settings give it or its default.
    void showEntries(const SettingsMap& settings);

    void setBoxColor(int i, const QColor& color);
    bool isBoxGreen(int i) const;

    // The rename box over caption i, holding its text; parked again out of sight.
    void showRenameBox(int i);
    void parkRenameBox();
    bool isRenameBoxParked() const;

  private:
    void addEntry(int i, int captionLeft, int boxLeft, int numberLeft, int top);

    std::array<QLineEdit*, 56> boxes_{};
    std::array<QLabel*, 56> captions_{};
    std::array<QLabel*, 56> numbers_{};
    QHash<const QObject*, int> boxIndex_;
    QHash<const QObject*, int> captionIndex_;
    QLabel* tip_ = nullptr;
    QLabel* wallPanel_ = nullptr;
    QLabel* infrared_ = nullptr;
    QLineEdit* renameBox_ = nullptr;
};

} // namespace hb362
