/*
 * Builds the bottom strip of the window and turns what happens in it into the frame's signals. The
 * constructor places the captions, four baud combos, two flag boxes, six buttons and a hidden
 * picture. The captions must exist before the combos, because adding the combos fits both fonts.
 * showFlags() maps the numbers 0, 1 and 2 to box states, and any state change comes back out as a
 * flag signal. An event filter on the combos' editors swallows Enter.
 */
#include "bottom_frame.h"

#include "baud_combo.h"
#include "form_look.h"
#include "params/code_text.h"
#include "text_fit.h"
#include "twips.h"
#include "window_texts.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace hb362 {

namespace {

// A flag box: 0 unticked, 1 ticked, 2 greyed. The greyed state comes only from an
// upload or a file; a click ticks an unticked box and unticks any other.
class FlagCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    // Replaces the cycle QCheckBox would otherwise follow as a tristate box, so a click never
    // reaches the greyed state: Unchecked gives Checked, and Checked or PartiallyChecked gives
    // Unchecked.
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    }
};

// Any flag other than 0 or 2 shows ticked, so 1 and also 5 or -1 give Qt::Checked.
Qt::CheckState stateOfFlag(int flag) {
    switch (flag) {
    case 0:
        return Qt::Unchecked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Checked;
    }
}

// The inverse of stateOfFlag(), so a shown flag of 0, 1 or 2 comes back as the same number.
int flagOfState(Qt::CheckState state) {
    switch (state) {
    case Qt::Unchecked:
        return 0;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 1;
    }
}

} // namespace

BottomFrame::BottomFrame(QWidget* parent) : CaptionFrame(parent) {
    setObjectName(QStringLiteral("FrameBottom"));
    setGeometry(twipsRect(120, 8640, 12135, 1575));
    addBaudCaptions();
    addBaudCombos();

    checkSerial_ = new FlagCheckBox(wintexts::kCheckSerial, this);
    checkSerial_->setObjectName(QStringLiteral("Check串口上行"));
    checkSerial_->setGeometry(twipsRect(3960, 960, 1695, 255));
    checkKeyboard_ = new FlagCheckBox(wintexts::kCheckKeyboard, this);
    checkKeyboard_->setObjectName(QStringLiteral("Checkps2上行"));
    checkKeyboard_->setGeometry(twipsRect(5760, 960, 1695, 255));
    // Tristate lets showFlags() put a box in the greyed state, while nextCheckState() keeps clicks
    // to ticking and unticking.
    for (QCheckBox* box : {checkSerial_, checkKeyboard_})
        box->setTristate(true);
    // Each box tells its own flag only: showing one flag must not rewrite the other.
    connect(checkSerial_, &QCheckBox::stateChanged, this,
            [this] { emit serialFlagChanged(flagOfState(checkSerial_->checkState())); });
    connect(checkKeyboard_, &QCheckBox::stateChanged, this,
            [this] { emit keyboardFlagChanged(flagOfState(checkKeyboard_->checkState())); });

    // These buttons only forward their clicks as signals; the upload button is kept in a member so
    // setUploadShown() can hide it.
    connect(addButton(QStringLiteral("Command连接中控"), wintexts::kButtonConnect, 8520, 180),
            &QPushButton::clicked, this, &BottomFrame::connectClicked);
    connect(addButton(QStringLiteral("Command下载"), wintexts::kButtonDownload, 10320, 180),
            &QPushButton::clicked, this, &BottomFrame::downloadClicked);
    connect(addButton(QStringLiteral("Command保存到电脑"), wintexts::kButtonSave, 8520, 660),
            &QPushButton::clicked, this, &BottomFrame::saveClicked);
    connect(addButton(QStringLiteral("Command读取电脑文件"), wintexts::kButtonLoad, 10320, 660),
            &QPushButton::clicked, this, &BottomFrame::loadClicked);
    uploadButton_ =
        addButton(QStringLiteral("Command上传参数"), wintexts::kButtonUpload, 8520, 1140);
    connect(uploadButton_, &QPushButton::clicked, this, &BottomFrame::uploadClicked);
    // Exit is 855 twips wide instead of the 1455 default, so it ends at 10920 + 855 = 11775, level
    // with Download above (10320 + 1455).
    connect(addButton(QStringLiteral("Command退出"), wintexts::kButtonExit, 10920, 1140, 855),
            &QPushButton::clicked, this, &BottomFrame::exitClicked);

    // No picture is given: when switched on the area is an empty frame.
    picture_ = plainLabel(this, QStringLiteral("Image公司图片"), QString(),
                          twipsRect(240, 840, 2520, 660));
    picture_->setFrameShape(QFrame::Box);
    picture_->setScaledContents(true);
    picture_->hide();
}

void BottomFrame::addBaudCaptions() {
    const std::array<std::pair<QString, int>, 3> captions{{
        {wintexts::kBaudLink485, 240},
        {wintexts::kBaudVod, 2640},
        {wintexts::kBaudDsp, 5040},
    }};
    // Each caption ends 105 twips before its combo, as the first one's place gives.
    // The first is right-aligned against its combo; the other two start at their left
    // edge.
    for (int j = 0; j < 3; ++j) {
        // Caption j labels combo j + 1; for example 240 + 1215 = 1455, and combo 1 starts at 1560.
        QLabel* label =
            plainLabel(this, QStringLiteral("LabelBaud_%1").arg(j + 1), captions[j].first,
                       twipsRect(captions[j].second, 520, 1215, 255));
        label->setAlignment((j == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        // fitFonts() reads these labels, so they must be stored before addBaudCombos() runs.
        baudCaptions_[j] = label;
    }
}

void BottomFrame::addBaudCombos() {
    // Combo 0, the hidden spare, shares combo 1's place.
    const std::array<int, 4> comboLefts{1560, 1560, 3960, 6360};
    for (int j = 0; j <= 3; ++j) {
        auto* combo = new BaudCombo(this);
        combo->setObjectName(QStringLiteral("Combo波特率_%1").arg(j));
        combo->setGeometry(twipsRect(comboLefts[j], 480, 855, 300));
        // Every editor, the spare's too, goes through eventFilter() so that Enter is swallowed.
        combo->lineEdit()->installEventFilter(this);
        combos_[j] = combo;
    }
    // Called only once all four combos exist, since fitFonts() sets a font on each of them.
    fitFonts();
    combos_[0]->hide();
    combos_[0]->setFocusPolicy(Qt::NoFocus);
    // The spare gets no handler, so nothing done to it emits baudChosen.
    for (int j = 1; j <= 3; ++j)
        combos_[j]->onChosen(this, [this] { emit baudChosen(); });
}

void BottomFrame::fitFonts() {
    // A caption's font is made smaller where its text would not fit its place.
    QList<TextRoom> captionTexts;
    for (const QLabel* label : baudCaptions_)
        captionTexts.append({label->text(), label->width()});
    // One font serves all three captions, so they stay alike even when only one of them needed
    // shrinking.
    const QFont captionFont = fittingFont(font(), captionTexts);
    for (QLabel* label : baudCaptions_)
        label->setFont(captionFont);
    // Every rate shows whole: "38400" and "57600" are the widest.
    QList<TextRoom> rates;
    for (const QString& rate : baudTexts())
        rates.append({rate, combos_[1]->textRoom()});
    const QFont rateFont = fittingFont(font(), rates);
    for (BaudCombo* combo : combos_)
        combo->setFont(rateFont);
}

QPushButton* BottomFrame::addButton(const QString& name, const QString& text, int left, int top,
                                    int width) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setGeometry(twipsRect(left, top, width, 375));
    return b;
}

void BottomFrame::showFlags(int serialFlag, int keyboardFlag) {
    // setCheckState emits stateChanged when the state differs, so the flag signals fire from here
    // as well.
    checkSerial_->setCheckState(stateOfFlag(serialFlag));
    checkKeyboard_->setCheckState(stateOfFlag(keyboardFlag));
}

void BottomFrame::setFlagsAdjustable(bool adjustable) {
    checkSerial_->setEnabled(adjustable);
    checkKeyboard_->setEnabled(adjustable);
}

void BottomFrame::setUploadShown(bool shown) {
    uploadButton_->setVisible(shown);
}

void BottomFrame::setPictureShown(bool shown) {
    picture_->setVisible(shown);
}

bool BottomFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Enter in a baud combo's text is no choice from its list.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Return and Enter in one of the four editors are swallowed; every other key, and any
        // event on another object, goes on to CaptionFrame.
        for (const BaudCombo* combo : combos_)
            if (watched == combo->lineEdit() && (key == Qt::Key_Return || key == Qt::Key_Enter))
                return true;
    }
    return CaptionFrame::eventFilter(watched, event);
}

} // namespace hb362
