#include "main_window.h"

#include "app_exit.h"
#include "baud_combo.h"
#include "caption_frame.h"
#include "detection_window.h"
#include "key_picker.h"
#include "params/code_text.h"
#include "params/set_labels.h"
#include "params/settings_file.h"
#include "serial/waits.h"
#include "text_fit.h"
#include "twips.h"
#include "window_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace hb362 {

namespace {

// Entry columns of the protocol frame: first entry, last entry, left edges of the
// caption, the code box and the number label.
struct EntryColumn {
    int first, last, captionLeft, boxLeft, numberLeft;
};
constexpr std::array<EntryColumn, 3> kColumns{{
    {1, 19, 120, 1560, 3840},
    {20, 38, 4080, 5520, 7800},
    {39, 55, 8040, 9480, 11760},
}};

// Page selectors: left edge and width.
constexpr std::array<std::pair<int, int>, 8> kSelectorPlaces{{
    {120, 1455}, // the spare, parked below the window
    {120, 1455},
    {1680, 1455},
    {3120, 1575},
    {4680, 1575},
    {6360, 1695},
    {8160, 1335},
    {9600, 1215},
}};

// Spare elements 0 lie below the bottom of the client area.
constexpr int kSpareTop = 10800;

constexpr int kProtocolFrameTop = 720;

// A flag box: 0 unticked, 1 ticked, 2 greyed. The greyed state comes only from an
// upload or a file; a click ticks an unticked box and unticks any other.
class FlagCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    }
};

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

QLabel* plainLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Labels show outside texts (names, codes, versions): never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(rect);
    return label;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int left, int top,
                    int width = 1455) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(twipsRect(left, top, width, 375));
    return b;
}

} // namespace

MainWindow::MainWindow() : MainWindow(Options{}) {}

MainWindow::MainWindow(Options options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      options_(options) {
    controller_ = std::make_unique<Controller>(set_, *this);
    Controller* c = controller_.get();
    connect(c, &Controller::mainWindowEnabled, this, &MainWindow::setMainWindowEnabled);
    connect(c, &Controller::mainWindowShown, this, &MainWindow::showMainWindow);
    connect(c, &Controller::captionChanged, this, &MainWindow::setCaptionSuffix);
    connect(c, &Controller::uploadedSetReady, this, &MainWindow::showUploadedSet);
    connect(c, &Controller::downloadRefused, this, &MainWindow::showDownloadRefused);
    connect(c, &Controller::infraredCode, this, &MainWindow::showInfraredCode);
    connect(c, &Controller::wallPanelCode, this, &MainWindow::showWallPanelCode);
    connect(c, &Controller::versionReceived, this, &MainWindow::showVersion);
    buildLayout();
    connectHandlers();
    windowLoad();
}

MainWindow::~MainWindow() = default;

int MainWindow::SelectedKey() const {
    return picker_->SelectedKey();
}

void MainWindow::buildLayout() {
    setObjectName(QStringLiteral("Form1"));
    // A fixed single border: the client area has one size and cannot be maximised.
    setFixedSize(tw(kClientWidthTwips), tw(kClientHeightTwips));
    QFont f = font();
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSize(9);
    setFont(f);

    buildInterfaceFrame();
    buildProtocolFrame();
    buildBottomFrame();

    version_ = plainLabel(this, QStringLiteral("Label_vision"), QString(),
                          twipsRect(120, 10320, 4335, 255));
    // Right of the client area: the key picker writes the last code here, nobody reads it.
    ps2hex_ = plainLabel(this, QStringLiteral("Label_ps2hex"), QString(),
                         twipsRect(12600, 10320, 615, 255));

    picker_ = new KeyPicker(this);
    picker_->setObjectName(QStringLiteral("FramePS2show"));
    picker_->setGeometry(twipsRect(1200, 7920, KeyPicker::kWidthTwips, KeyPicker::kHeightTwips));
    picker_->hide();
    picker_->raise();

    captionMenu_ = new QMenu(wintexts::kMenu, this);
    captionMenu_->setObjectName(QStringLiteral("菜单"));
    captionMenu_->addAction(wintexts::kMenuRename)->setObjectName(QStringLiteral("重命名"));
    renameMenu_ = new QMenu(wintexts::kRenameMenu, this);
    renameMenu_->setObjectName(QStringLiteral("重命名菜单"));
    renameMenu_->addAction(wintexts::kRenameConfirm)->setObjectName(QStringLiteral("确认"));

    loadTimer_.setObjectName(QStringLiteral("Timerloaddelay"));
    loadTimer_.setSingleShot(true);
}

void MainWindow::buildInterfaceFrame() {
    interfaceFrame_ = new CaptionFrame(wintexts::kFrameInterface, this);
    interfaceFrame_->setObjectName(QStringLiteral("FrameInterface"));
    interfaceFrame_->setGeometry(twipsRect(120, 0, 12135, 735));
    setTextColor(interfaceFrame_, kFrameCaptionColor);
    for (int p = 0; p <= 7; ++p) {
        auto* option =
            new QRadioButton(p == 0 ? QString() : wintexts::selectorCaption(p), interfaceFrame_);
        option->setObjectName(QStringLiteral("Option接口_%1").arg(p));
        const auto [left, width] = kSelectorPlaces[p];
        option->setGeometry(twipsRect(left, p == 0 ? kSpareTop : 240, width, 375));
        if (p == 0)
            option->setFocusPolicy(Qt::NoFocus); // out of sight: never in the tab order
        // The selector's own rectangle shows its colour (green when chosen).
        option->setBackgroundRole(QPalette::Window);
        option->setAutoFillBackground(true);
        setTextColor(option, Qt::black);
        selectors_[p] = option;
    }
    fitSelectorCaptions();
    selectors_[1]->setChecked(true);
    for (int p = 1; p <= 7; ++p)
        setSelectorColor(p, p == 1 ? kGreen : QApplication::palette().color(QPalette::Button));
}

void MainWindow::fitSelectorCaptions() {
    // A selector's caption runs from its indicator to its right edge and stops short
    // of the next selector, whose place may begin inside this one's.
    constexpr int kClearOfNext = 3; // pixels
    QList<TextRoom> texts;
    for (int p = 1; p <= kPages; ++p) {
        QRadioButton* selector = selectors_[p];
        QStyleOptionButton option;
        option.initFrom(selector);
        option.text = selector->text();
        const int textLeft = selector->style()
                                 ->subElementRect(QStyle::SE_RadioButtonContents, &option, selector)
                                 .left();
        int right = selector->width();
        if (p < kPages)
            right = std::min(right, selectors_[p + 1]->x() - selector->x() - kClearOfNext);
        texts.append({selector->text(), right - textLeft});
    }
    const QFont font = fittingFont(selectors_[1]->font(), texts);
    for (QRadioButton* selector : selectors_)
        selector->setFont(font);
}

void MainWindow::buildProtocolFrame() {
    protocolFrame_ = new CaptionFrame(wintexts::kFrameProtocol, this);
    protocolFrame_->setObjectName(QStringLiteral("FrameProtocol"));
    protocolFrame_->setGeometry(twipsRect(120, kProtocolFrameTop, 12135, 7935));
    setTextColor(protocolFrame_, kFrameCaptionColor);

    auto addEntry = [this](int i, int captionLeft, int boxLeft, int numberLeft, int top) {
        QLabel* caption = plainLabel(protocolFrame_, QStringLiteral("Label1_%1").arg(i), QString(),
                                     twipsRect(captionLeft, top, 1335, 255));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextColor(caption, kCaptionColor);
        captions_[i] = caption;
        captionIndex_.insert(caption, i);

        auto* box = new QLineEdit(protocolFrame_);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setGeometry(twipsRect(boxLeft, top, 2295, 270));
        box->setText(wintexts::kSampleCode);
        box->setCursorPosition(0);
        boxes_[i] = box;
        boxIndex_.insert(box, i);

        QLabel* number = plainLabel(protocolFrame_, QStringLiteral("La_%1").arg(i), QString(),
                                    twipsRect(numberLeft, top, 255, 255));
        number->setAlignment(Qt::AlignCenter);
        setTextColor(number, kNumberColor);
        numbers_[i] = number;
    };

    // The spares: below the window (caption, box) or invisible (number).
    addEntry(0, 120, 1560, 3840, kSpareTop - kProtocolFrameTop);
    numbers_[0]->hide();
    boxes_[0]->setFocusPolicy(Qt::NoFocus);
    for (const EntryColumn& column : kColumns)
        for (int i = column.first; i <= column.last; ++i)
            addEntry(i, column.captionLeft, column.boxLeft, column.numberLeft,
                     360 * (i - column.first + 1));

    tip_ = plainLabel(protocolFrame_, QStringLiteral("Label提示"), QString(),
                      twipsRect(960, 7320, 7095, 495));
    tip_->setWordWrap(true);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(tip_, Qt::black);
    wallPanel_ = plainLabel(protocolFrame_, QStringLiteral("Label墙板收码"),
                            wintexts::kWallPanelPrefix, twipsRect(8400, 6600, 3615, 855));
    wallPanel_->setWordWrap(true);
    wallPanel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(wallPanel_, Qt::black);
    infrared_ = plainLabel(protocolFrame_, QStringLiteral("Label红外收码"),
                           wintexts::kInfraredPrefix, twipsRect(8400, 7560, 3495, 255));
    setTextColor(infrared_, Qt::black);

    // The rename box lies in the captions' frame so caption places apply to it as is.
    renameBox_ = new QLineEdit(protocolFrame_);
    renameBox_->setObjectName(QStringLiteral("Text修改备注"));
    renameBox_->setGeometry(twipsRect(120, kParkedTop, 1335, 270));
    renameBox_->setAlignment(Qt::AlignRight);
    renameBox_->hide();
}

void MainWindow::buildBottomFrame() {
    bottomFrame_ = new CaptionFrame(this);
    bottomFrame_->setObjectName(QStringLiteral("FrameBottom"));
    bottomFrame_->setGeometry(twipsRect(120, 8640, 12135, 1575));

    const std::array<std::pair<QString, int>, 3> captions{{
        {wintexts::kBaudLink485, 240},
        {wintexts::kBaudVod, 2640},
        {wintexts::kBaudDsp, 5040},
    }};
    // Each caption ends 105 twips before its combo, as the first one's place gives.
    // The first is right-aligned against its combo; the other two start at their left
    // edge. Their font is made smaller where the text would not fit that room.
    std::array<QLabel*, 3> labels{};
    QList<TextRoom> captionTexts;
    for (int j = 0; j < 3; ++j) {
        labels[j] = plainLabel(bottomFrame_, QStringLiteral("LabelBaud_%1").arg(j + 1),
                               captions[j].first, twipsRect(captions[j].second, 520, 1215, 255));
        labels[j]->setAlignment((j == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        captionTexts.append({captions[j].first, labels[j]->width()});
    }
    const QFont captionFont = fittingFont(labels[0]->font(), captionTexts);
    for (QLabel* label : labels)
        label->setFont(captionFont);

    const std::array<int, 4> comboLefts{1560, 1560, 3960, 6360};
    for (int j = 0; j <= 3; ++j) {
        auto* combo = new BaudCombo(bottomFrame_);
        combo->setObjectName(QStringLiteral("Combo波特率_%1").arg(j));
        combo->setGeometry(twipsRect(comboLefts[j], 480, 855, 300));
        combo->lineEdit()->installEventFilter(this);
        combos_[j] = combo;
    }
    // Every rate shows whole: "38400" and "57600" are the widest.
    QList<TextRoom> rates;
    for (const QString& rate : baudTexts())
        rates.append({rate, combos_[1]->textRoom()});
    const QFont rateFont = fittingFont(combos_[1]->font(), rates);
    for (BaudCombo* combo : combos_)
        combo->setFont(rateFont);
    combos_[0]->hide();
    combos_[0]->setFocusPolicy(Qt::NoFocus);

    checkSerial_ = new FlagCheckBox(wintexts::kCheckSerial, bottomFrame_);
    checkSerial_->setObjectName(QStringLiteral("Check串口上行"));
    checkSerial_->setGeometry(twipsRect(3960, 960, 1695, 255));
    checkKeyboard_ = new FlagCheckBox(wintexts::kCheckKeyboard, bottomFrame_);
    checkKeyboard_->setObjectName(QStringLiteral("Checkps2上行"));
    checkKeyboard_->setGeometry(twipsRect(5760, 960, 1695, 255));
    for (QCheckBox* box : {checkSerial_, checkKeyboard_})
        box->setTristate(true);

    connectButton_ = button(bottomFrame_, QStringLiteral("Command连接中控"),
                            wintexts::kButtonConnect, 8520, 180);
    downloadButton_ =
        button(bottomFrame_, QStringLiteral("Command下载"), wintexts::kButtonDownload, 10320, 180);
    saveButton_ =
        button(bottomFrame_, QStringLiteral("Command保存到电脑"), wintexts::kButtonSave, 8520, 660);
    loadButton_ = button(bottomFrame_, QStringLiteral("Command读取电脑文件"), wintexts::kButtonLoad,
                         10320, 660);
    uploadButton_ = button(bottomFrame_, QStringLiteral("Command上传参数"), wintexts::kButtonUpload,
                           8520, 1140);
    exitButton_ = button(bottomFrame_, QStringLiteral("Command退出"), wintexts::kButtonExit, 10920,
                         1140, 855);

    // No picture is given: when switched on the area is an empty frame.
    picture_ = plainLabel(bottomFrame_, QStringLiteral("Image公司图片"), QString(),
                          twipsRect(240, 840, 2520, 660));
    picture_->setFrameShape(QFrame::Box);
    picture_->setScaledContents(true);
    picture_->hide();
}

void MainWindow::connectHandlers() {
    for (int i = 1; i <= kEntries; ++i) {
        connect(boxes_[i], &QLineEdit::textChanged, this, [this, i] { onCodeBoxChanged(i); });
        boxes_[i]->installEventFilter(this);
        captions_[i]->installEventFilter(this);
    }
    renameBox_->installEventFilter(this);
    for (int p = 1; p <= 7; ++p)
        connect(selectors_[p], &QRadioButton::clicked, this, [this, p] { onSelectorClicked(p); });
    for (int j = 1; j <= 3; ++j)
        combos_[j]->onChosen(this, [this] { onBaudComboActivated(); });

    // Each box sets its own flag only: showing one flag must not rewrite the other.
    connect(checkSerial_, &QCheckBox::stateChanged, this,
            [this] { set_.setSerialFlag(flagOfState(checkSerial_->checkState())); });
    connect(checkKeyboard_, &QCheckBox::stateChanged, this,
            [this] { set_.setKeyboardFlag(flagOfState(checkKeyboard_->checkState())); });
    connect(&set_, &ParameterSet::flagsChanged, this, [this] { showFlags(); });

    connect(connectButton_, &QPushButton::clicked, this,
            [this] { controller_->ConnectToController(); });
    connect(downloadButton_, &QPushButton::clicked, this,
            [this] { controller_->WriteAllToController(); });
    connect(uploadButton_, &QPushButton::clicked, this,
            [this] { controller_->ReadAllFromController(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { SaveParameterFile(); });
    connect(loadButton_, &QPushButton::clicked, this, [this] { LoadParameterFile(); });
    connect(exitButton_, &QPushButton::clicked, this, [this] { close(); });

    connect(captionMenu_->actions().constFirst(), &QAction::triggered, this,
            [this] { 重命名_Click(); });
    connect(renameMenu_->actions().constFirst(), &QAction::triggered, this,
            [this] { 确认_Click(); });

    connect(picker_, &KeyPicker::keyClicked, this, [this](int key) { onKeyClicked(key); });
    connect(picker_, &KeyPicker::clearClicked, this, [this] { onKeyCleared(); });

    connect(&loadTimer_, &QTimer::timeout, this, [this] { onLoadTimer(); });
}

void MainWindow::windowLoad() {
    QCoreApplication::setApplicationName(wintexts::kTitle);
    setWindowTitle(wintexts::kTitle);
    InitMainWindow();
    picker_->setSelectedKey(1);
    if (options_.autoConnect)
        loadTimer_.start(1);
}

void MainWindow::InitMainWindow() {
    SuppressContextMenu(renameBox_);

    for (int j = 0; j <= 3; ++j)
        combos_[j]->addItems(baudTexts());

    const SettingsMap settings = readSettings(kSettingsFile);
    for (int i = 1; i <= kEntries; ++i) {
        setBoxColor(boxes_[i], kBoxGrey);
        captions_[i]->setText(defaultEntryCaption(i));
        setTextColor(captions_[i], kCaptionColor);
        const QString name = settings.value(entryNameKey(i));
        if (!name.isEmpty())
            captions_[i]->setText(name);
        numbers_[i]->setText(QString::number(i));
        numbers_[i]->move(numbers_[i]->x(), numbers_[i]->y() + tw(50));
    }

    if (settingSwitchOn(settings, wintexts::kSwitchUpload))
        uploadButton_->show();
    else
        uploadButton_->hide();
    const bool flagsAdjustable = settingSwitchOn(settings, wintexts::kSwitchFlags);
    checkSerial_->setEnabled(flagsAdjustable);
    checkKeyboard_->setEnabled(flagsAdjustable);
    picture_->setVisible(settingSwitchOn(settings, wintexts::kSwitchPicture));

    picker_->fun鼠标经过(0, 0);

    const ParameterValues start;
    for (int k = 1; k <= kBaudSlots; ++k)
        set_.BaudRates(k) = start.baudRates[k - 1];
    for (int j = 0; j <= 3; ++j)
        combos_[j]->setCurrentText(set_.BaudRates(j == 0 ? 1 : j));
    combos_[1]->setEnabled(false);
    showFlags();

    set_.CurrentPage = 1;

    renameBox_->move(renameBox_->x(), tw(kParkedTop));
    picker_->move(picker_->x(), tw(7920));

    pumpEvents();
}

void MainWindow::onLoadTimer() {
    // The connect sequence pumps events for seconds: the tick must not run twice.
    if (loadTickRunning_ || loadTickDone_)
        return;
    loadTickRunning_ = true;
    setSelectorColor(1, kGreen);
    controller_->ConnectToController();
    loadTimer_.stop();
    loadTickDone_ = true;
    loadTickRunning_ = false;
}

void MainWindow::showFlags() {
    checkSerial_->setCheckState(stateOfFlag(set_.serialFlag()));
    checkKeyboard_->setCheckState(stateOfFlag(set_.keyboardFlag()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The unload is never refused; a second close while the release is on its way
    // has nothing left to do.
    if (closing_) {
        event->ignore();
        return;
    }
    closing_ = true;
    controller_->sendRelease();
    endProgram();
    event->accept();
}

} // namespace hb362
