/*
 * Builds the 55 entries of the middle frame plus a spare entry 0, and turns mouse, focus and key
 * events on them into signals. Two hashes map each box and caption back to its entry number, which
 * eventFilter() uses to tell what was hit. The spare maps to 0, the same as an unknown object, so
 * it is never reported. showEntries() and setBoxColor() set the entries' looks. The rename box is
 * shown over a caption and then parked far below the frame.
 */
#include "entries_frame.h"

#include "code_box_keys.h"
#include "form_look.h"
#include "params/parameter_values.h"
#include "params/set_labels.h"
#include "twips.h"
#include "window_texts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace hb362 {

namespace {

// Entry columns: first entry, last entry, left edges of the caption, the code box and
// the number label.
struct EntryColumn {
    int first, last, captionLeft, boxLeft, numberLeft;
};
// Within a column, entry i sits at 360 × (i − first + 1) twips: entry 20 at 360, entry 38 at 6840,
// entry 55 at 6120.
constexpr std::array<EntryColumn, 3> kColumns{{
    {1, 19, 120, 1560, 3840},
    {20, 38, 4080, 5520, 7800},
    {39, 55, 8040, 9480, 11760},
}};

// The frame's top in window twips; the spare subtracts it, so 10800 − 720 = 10080 within the frame
// matches kSpareTop in the window.
constexpr int kFrameTop = 720;

} // namespace

EntriesFrame::EntriesFrame(QWidget* parent) : CaptionFrame(wintexts::kFrameProtocol, parent) {
    setObjectName(QStringLiteral("FrameProtocol"));
    setGeometry(twipsRect(120, kFrameTop, 12135, 7935));
    setTextColor(this, kFrameCaptionColor);

    // The spares: below the window (caption, box) or invisible (number).
    addEntry(0, 120, 1560, 3840, kSpareTop - kFrameTop);
    numbers_[0]->hide();
    // With no focus, neither Tab nor a click lets the spare box take typing.
    boxes_[0]->setFocusPolicy(Qt::NoFocus);
    for (const EntryColumn& column : kColumns)
        for (int i = column.first; i <= column.last; ++i)
            addEntry(i, column.captionLeft, column.boxLeft, column.numberLeft,
                     360 * (i - column.first + 1));

    tip_ =
        plainLabel(this, QStringLiteral("Label提示"), QString(), twipsRect(960, 7320, 7095, 495));
    tip_->setWordWrap(true);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(tip_, Qt::black);
    wallPanel_ = plainLabel(this, QStringLiteral("Label墙板收码"), wintexts::kWallPanelPrefix,
                            twipsRect(8400, 6600, 3615, 855));
    wallPanel_->setWordWrap(true);
    wallPanel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(wallPanel_, Qt::black);
    infrared_ = plainLabel(this, QStringLiteral("Label红外收码"), wintexts::kInfraredPrefix,
                           twipsRect(8400, 7560, 3495, 255));
    setTextColor(infrared_, Qt::black);

    // The rename box lies in the captions' frame so caption places apply to it as is.
    renameBox_ = new QLineEdit(this);
    renameBox_->setObjectName(QStringLiteral("Text修改备注"));
    // Starts at kParkedTop, 20000 twips, far below the frame's 7935-twip height, so the box counts
    // as parked from the start.
    renameBox_->setGeometry(twipsRect(120, kParkedTop, 1335, 270));
    renameBox_->setAlignment(Qt::AlignRight);
    renameBox_->hide();
    renameBox_->installEventFilter(this);
}

void EntriesFrame::addEntry(int i, int captionLeft, int boxLeft, int numberLeft, int top) {
    QLabel* caption = plainLabel(this, QStringLiteral("Label1_%1").arg(i), QString(),
                                 twipsRect(captionLeft, top, 1335, 255));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(caption, kCaptionColor);
    captions_[i] = caption;
    // The spare is entered as 0 too, so a lookup on it gives the same 0 as an object that is no
    // entry.
    captionIndex_.insert(caption, i);
    if (i != 0)
        caption->installEventFilter(this);

    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Text1_%1").arg(i));
    box->setGeometry(twipsRect(boxLeft, top, 2295, 270));
    // Each box starts with the sample code, with the caret at its start so the text's beginning
    // shows.
    box->setText(wintexts::kSampleCode);
    box->setCursorPosition(0);
    boxes_[i] = box;
    boxIndex_.insert(box, i);
    if (i != 0) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, i] { emit codeChanged(i); });
    }

    QLabel* number = plainLabel(this, QStringLiteral("La_%1").arg(i), QString(),
                                twipsRect(numberLeft, top, 255, 255));
    number->setAlignment(Qt::AlignCenter);
    setTextColor(number, kNumberColor);
    numbers_[i] = number;
}

void EntriesFrame::showEntries(const SettingsMap& settings) {
    for (int i = 1; i <= kEntries; ++i) {
        // Every entry is reset to grey and the default caption colour before its name is applied;
        // an empty or missing name keeps the default caption.
        setBoxColor(i, kBoxGrey);
        captions_[i]->setText(defaultEntryCaption(i));
        setTextColor(captions_[i], kCaptionColor);
        const QString name = settings.value(entryNameKey(i));
        if (!name.isEmpty())
            captions_[i]->setText(name);
        numbers_[i]->setText(QString::number(i));
        numbers_[i]->move(numbers_[i]->x(), numbers_[i]->y() + tw(50));
    }
}

void EntriesFrame::setBoxColor(int i, const QColor& color) {
    QPalette pal = boxes_[i]->palette();
    pal.setColor(QPalette::Base, color);
    boxes_[i]->setPalette(pal);
}

bool EntriesFrame::isBoxGreen(int i) const {
    if (i < 0 || i > kEntries)
        return false;
    // Only exactly kGreen as the base colour counts as green; any other shade gives false.
    return boxes_[i]->palette().color(QPalette::Base) == kGreen;
}

void EntriesFrame::showRenameBox(int i) {
    const QLabel* caption = captions_[i];
    // Caption and rename box share this frame, so the caption's position is used unchanged;
    // raise() puts the box over the caption.
    renameBox_->move(caption->x(), caption->y());
    renameBox_->setText(caption->text());
    renameBox_->show();
    renameBox_->raise();
}

void EntriesFrame::parkRenameBox() {
    renameBox_->hide();
    // Only y changes, because showRenameBox() sets x again before the next showing.
    renameBox_->move(renameBox_->x(), tw(kParkedTop));
}

bool EntriesFrame::isRenameBoxParked() const {
    // Parked far below the frame, wherever the frame's scale has put it since.
    return renameBox_->y() >= height();
}

bool EntriesFrame::eventFilter(QObject* watched, QEvent* event) {
    if (const int i = boxIndex(watched); i != 0) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int c = typedCharacter(*static_cast<QKeyEvent*>(event));
            // Keys that type nothing, such as arrows, Home and Tab, always pass. Otherwise 'g' is
            // dropped on any page, and '5' only on the keyboard page.
            if (c < 0 || codeBoxAccepts(c, keyboardPage_))
                return false;
            event->accept();
            return true; // dropped
        }
        case QEvent::FocusIn:
            emit codeBoxFocusChanged(i, true);
            break;
        case QEvent::FocusOut: {
            // Another window or a popup taking the keyboard does not move the focus
            // inside this window: the box stays marked.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                emit codeBoxFocusChanged(i, false);
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A release outside the box, after dragging away from the press, is no click.
            if (mouse->button() == Qt::LeftButton &&
                boxes_[i]->rect().contains(mouse->position().toPoint()))
                emit codeBoxClicked(i);
            break;
        }
        default:
            break;
        }
        return false;
    }
    // Captions report every button, so the receiver decides what a left or right press does.
    if (const int i = captionIndex(watched); i != 0) {
        if (event->type() == QEvent::MouseButtonPress)
            emit captionPressed(i, static_cast<QMouseEvent*>(event)->button());
        return false;
    }
    if (watched == renameBox_ && event->type() == QEvent::MouseButtonPress)
        emit renameBoxPressed(static_cast<QMouseEvent*>(event)->button());
    return CaptionFrame::eventFilter(watched, event);
}

} // namespace hb362
