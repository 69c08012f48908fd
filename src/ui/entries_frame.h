#pragma once

#include "caption_frame.h"
#include "params/parameter_values.h"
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
// is shown over a caption. It tells what the user did to its entries through its
// signals, and lets through only the keys a code box takes on the page kind shown.
class EntriesFrame : public CaptionFrame {
    Q_OBJECT
  public:
    static constexpr int kParkedTop = 20000; // twips: the rename box while not in use

    explicit EntriesFrame(QWidget* parent);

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

    // On the keyboard page a code box takes no typed character; elsewhere it takes
    // hexadecimal digits and the editing keys.
    void setKeyboardPage(bool keyboardPage) { keyboardPage_ = keyboardPage; }

  signals:
    // The text of code box i changed, by typing or by the program.
    void codeChanged(int i);
    // Code box i got or lost the input focus within the window.
    void codeBoxFocusChanged(int i, bool gained);
    // A left click released inside code box i.
    void codeBoxClicked(int i);
    void captionPressed(int i, Qt::MouseButton button);
    void renameBoxPressed(Qt::MouseButton button);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void addEntry(int i, int captionLeft, int boxLeft, int numberLeft, int top);

    std::array<QLineEdit*, kEntries + 1> boxes_{};
    std::array<QLabel*, kEntries + 1> captions_{};
    std::array<QLabel*, kEntries + 1> numbers_{};
    QHash<const QObject*, int> boxIndex_;
    QHash<const QObject*, int> captionIndex_;
    QLabel* tip_ = nullptr;
    QLabel* wallPanel_ = nullptr;
    QLabel* infrared_ = nullptr;
    QLineEdit* renameBox_ = nullptr;
    bool keyboardPage_ = false;
};

} // namespace hb362
