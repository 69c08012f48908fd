/*
 * Builds Form1 and runs its load. The constructor first creates the controller over the parameter
 * set and routes its signals to the window's show methods. Then buildLayout creates the frames,
 * labels, key picker, menus and load timer, connectHandlers wires their signals to the window's
 * handlers, and windowLoad fills the controls and may start the connect sequence. The shared state
 * is set_, which the controller, the handlers and the flag boxes all read or change. On close, the
 * window sends the release once and ends the program.
 */
#include "main_window.h"

#include "app_exit.h"
#include "baud_combo.h"
#include "bottom_frame.h"
#include "detection_window.h"
#include "entries_frame.h"
#include "form_look.h"
#include "interface_frame.h"
#include "key_picker.h"
#include "params/code_text.h"
#include "params/settings_file.h"
#include "rename_box_filter.h"
#include "screen_fit.h"
#include "twips.h"
#include "window_texts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace hb362 {

MainWindow::MainWindow() : MainWindow(Options{}) {}

MainWindow::MainWindow(Options options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      options_(options) {
    // set_ is declared before controller_ in the class, so it is already constructed when the
    // controller takes a reference to it.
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
    // This order is required: connectHandlers uses the pointers that buildLayout creates, and
    // windowLoad fills those controls and may start the timer whose timeout connectHandlers has
    // already connected.
    buildLayout();
    connectHandlers();
    windowLoad();
    // Drawn smaller where the screen is too small for the form; the group fonts are
    // fitted again to the new places.
    screenFit_ = new ScreenFit(this, [this] {
        interfaceFrame_->fitCaptions();
        bottomFrame_->fitFonts();
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildLayout() {
    setObjectName(QStringLiteral("Form1"));
    // A fixed single border: the client area has one size and cannot be maximised.
    setFixedSize(tw(kClientWidthTwips), tw(kClientHeightTwips));
    QFont f = font();
    // The families are tried in this order, so machines without SimSun fall back to another CJK
    // face.
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSize(9);
    setFont(f);

    interfaceFrame_ = new InterfaceFrame(this);
    entriesFrame_ = new EntriesFrame(this);
    bottomFrame_ = new BottomFrame(this);

    version_ = plainLabel(this, QStringLiteral("Label_vision"), QString(),
                          twipsRect(120, 10320, 4335, 255));
    // Right of the client area: the key picker writes the last code here, nobody reads it.
    ps2hex_ = plainLabel(this, QStringLiteral("Label_ps2hex"), QString(),
                         twipsRect(12600, 10320, 615, 255));

    // The picker is created after the frames and then raised, so it lies above the page's code
    // boxes when shown. It stays hidden until a code box asks for it.
    picker_ = new KeyPicker(this);
    picker_->setObjectName(QStringLiteral("FramePS2show"));
    picker_->setGeometry(twipsRect(1200, 7920, KeyPicker::kWidthTwips, KeyPicker::kHeightTwips));
    picker_->hide();
    picker_->raise();

    // Each menu holds a single action, and connectHandlers reaches it through
    // actions().constFirst(). Any action added ahead of it would take over that connection.
    captionMenu_ = new QMenu(wintexts::kMenu, this);
    captionMenu_->setObjectName(QStringLiteral("菜单"));
    captionMenu_->addAction(wintexts::kMenuRename)->setObjectName(QStringLiteral("重命名"));
    renameMenu_ = new QMenu(wintexts::kRenameMenu, this);
    renameMenu_->setObjectName(QStringLiteral("重命名菜单"));
    renameMenu_->addAction(wintexts::kRenameConfirm)->setObjectName(QStringLiteral("确认"));

    // The timer is single-shot, and only windowLoad starts it, when autoConnect is set.
    loadTimer_ = new QTimer(this);
    loadTimer_->setObjectName(QStringLiteral("Timerloaddelay"));
    loadTimer_->setSingleShot(true);
}

QLineEdit* MainWindow::box(int i) const {
    return entriesFrame_->box(i);
}

void MainWindow::connectHandlers() {
    EntriesFrame* entries = entriesFrame_;
    connect(entries, &EntriesFrame::codeChanged, this, [this](int i) { onCodeBoxChanged(i); });
    connect(entries, &EntriesFrame::codeBoxFocusChanged, this,
            [this](int i, bool gained) { onCodeBoxFocus(i, gained); });
    connect(entries, &EntriesFrame::codeBoxClicked, this, [this](int i) { onCodeBoxClicked(i); });
    connect(entries, &EntriesFrame::captionPressed, this,
            [this](int i, Qt::MouseButton button) { onCaptionPressed(i, button); });
    connect(entries, &EntriesFrame::renameBoxPressed, this,
            [this](Qt::MouseButton button) { onRenameBoxPressed(button); });
    connect(interfaceFrame_, &InterfaceFrame::selectorClicked, this,
            [this](int page) { onSelectorClicked(page); });

    BottomFrame* bottom = bottomFrame_;
    connect(bottom, &BottomFrame::baudChosen, this, [this] { onBaudComboActivated(); });
    // The flag boxes change set_, and set_'s flagsChanged redraws every box through showFlags.
    connect(bottom, &BottomFrame::serialFlagChanged, this,
            [this](int flag) { set_.setSerialFlag(flag); });
    connect(bottom, &BottomFrame::keyboardFlagChanged, this,
            [this](int flag) { set_.setKeyboardFlag(flag); });
    connect(&set_, &ParameterSet::flagsChanged, this, [this] { showFlags(); });

    connect(bottom, &BottomFrame::connectClicked, this,
            [this] { controller_->ConnectToController(); });
    connect(bottom, &BottomFrame::downloadClicked, this,
            [this] { controller_->WriteAllToController(); });
    connect(bottom, &BottomFrame::uploadClicked, this,
            [this] { controller_->ReadAllFromController(); });
    connect(bottom, &BottomFrame::saveClicked, this, [this] { SaveParameterFile(); });
    connect(bottom, &BottomFrame::loadClicked, this, [this] { LoadParameterFile(); });
    connect(bottom, &BottomFrame::exitClicked, this, [this] { close(); });

    connect(captionMenu_->actions().constFirst(), &QAction::triggered, this,
            [this] { 重命名_Click(); });
    connect(renameMenu_->actions().constFirst(), &QAction::triggered, this,
            [this] { 确认_Click(); });

    connect(picker_, &KeyPicker::keyClicked, this, [this](int key) { onKeyClicked(key); });
    connect(picker_, &KeyPicker::clearClicked, this, [this] { onKeyCleared(); });

    connect(loadTimer_, &QTimer::timeout, this, [this] { onLoadTimer(); });
}

void MainWindow::windowLoad() {
    QCoreApplication::setApplicationName(wintexts::kTitle);
    setWindowTitle(wintexts::kTitle);
    InitMainWindow();
    picker_->setSelectedKey(1);
    // A 1 ms start makes the tick run from the event loop, after the constructor has returned, not
    // inside it.
    if (options_.autoConnect)
        loadTimer_->start(1);
}

void MainWindow::InitMainWindow() {
    refuseEditRequests(entriesFrame_->renameBox());

    // Combos 0 to 3 each receive the full list of baud texts before any current text is chosen.
    for (int j = 0; j <= 3; ++j)
        bottomFrame_->combo(j)->addItems(baudTexts());

    const SettingsMap settings = readAllSettings(kSettingsFile);
    entriesFrame_->showEntries(settings);

    bottomFrame_->setUploadShown(settingSwitchOn(settings, wintexts::kSwitchUpload));
    bottomFrame_->setFlagsAdjustable(settingSwitchOn(settings, wintexts::kSwitchFlags));
    bottomFrame_->setPictureShown(settingSwitchOn(settings, wintexts::kSwitchPicture));

    picker_->fun鼠标经过(0, 0);

    const ParameterValues start;
    // Slot k takes start.baudRates[k - 1], because the set's slots count from 1.
    for (int k = 1; k <= kBaudSlots; ++k)
        set_.BaudRates(k) = start.baudRates[k - 1];
    // Combo 0 also shows slot 1, so for example combo 0 and combo 1 both show BaudRates(1), and
    // combo 2 shows BaudRates(2). Combo 1 is then disabled.
    for (int j = 0; j <= 3; ++j)
        bottomFrame_->combo(j)->setCurrentText(set_.BaudRates(j == 0 ? 1 : j));
    bottomFrame_->combo(1)->setEnabled(false);
    showFlags();

    currentPage_ = 1;

    entriesFrame_->parkRenameBox();
    // Only the vertical place is reset, to the row at 7920 twips; x is kept.
    picker_->move(picker_->x(), tw(7920));

    // Pending events are handled here, before the constructor goes on to create ScreenFit.
    QCoreApplication::processEvents();
}

// ConnectToController pumps events for seconds, so a second timeout could arrive inside it.
// loadTickRunning_ blocks that nested call, and loadTickDone_ blocks any later one.
void MainWindow::onLoadTimer() {
    // The connect sequence pumps events for seconds: the tick must not run twice.
    if (loadTickRunning_ || loadTickDone_)
        return;
    loadTickRunning_ = true;
    // Selector 1, the start page, is painted green before the connect sequence begins.
    interfaceFrame_->setSelectorColor(1, kGreen);
    controller_->ConnectToController();
    // stop cancels any restart of the timer made while the connect sequence ran.
    loadTimer_->stop();
    loadTickDone_ = true;
    loadTickRunning_ = false;
    // This runs only after loadTickDone_ is set, once the connect sequence has ended.
    loadStartFileWhenReady();
}

void MainWindow::showFlags() {
    bottomFrame_->showFlags(set_.serialFlag(), set_.keyboardFlag());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The unload is never refused; a second close while the release is on its way
    // has nothing left to do.
    if (closing_) {
        // The first close is already on its way, so this one is ignored rather than repeating the
        // release.
        event->ignore();
        return;
    }
    closing_ = true;
    // The release is sent before endProgram, while the controller still exists.
    controller_->sendRelease();
    endProgram();
    event->accept();
}

} // namespace hb362
