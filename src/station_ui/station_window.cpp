/*
 * Runs the provisioning station's window: a template is read and checked, the ports to watch are
 * chosen, and a Station is started on them whose signals then drive one PortTile per port, the
 * counters and the newest-first record table. The template path, log folder, port choice and sound
 * choice live in a QSettings that is read while the window is built and written back on start, on
 * close and whenever the sound box changes. station_ is non-null exactly while a run exists, and
 * running(), updateControls() and closeEvent() all depend on it. A stop goes from stopWatching()
 * through the Station's stopped signal to onStopped(), which drops the Station and, if
 * closeAfterStop_ is set, closes the window.
 */
#include "station_window.h"

#include "station_dialogs.h"
#include "station_texts.h"

#include "params/set_compare.h"
#include "params/set_labels.h"
#include "params/set_reading.h"
#include "params/settings_file.h"
#include "serial/port_table.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace hb362::station {

namespace {

// Fits a 1366x768 laptop screen with its taskbar and the window's frame.
constexpr QSize kWindowSize{1200, 680};
// Tiles fill rows of five, left to right.
constexpr int kTileColumns = 5;
// At most this many refusal reasons are listed under the template; the rest are only counted.
constexpr int kShownRefusals = 5;
// A failure beeps twice; the second beep follows the first by this many milliseconds.
constexpr int kSecondBeepMs = 250;

// Keys of the QSettings store; the port list is kept as number strings such as "3".
const QString kTemplateKey = QStringLiteral("template");
const QString kLogFolderKey = QStringLiteral("logFolder");
const QString kAllPortsKey = QStringLiteral("allPorts");
const QString kPortsKey = QStringLiteral("ports");
const QString kSoundKey = QStringLiteral("sound");

// Plain text format keeps device names, versions and paths from being read as rich text by QLabel.
QLabel* plainText(const QString& name, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A widget paints its palette's Window colour only with autoFillBackground on, so both steps are
// needed for the tile colour to show.
void setBackground(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

// Every path or device shown goes through native separators and then escapedControls.
QString shownPath(const QString& path) {
    return escapedControls(QDir::toNativeSeparators(path));
}

} // namespace

// Lays out the port line, a larger bold state word that takes the spare height, the version and
// the last result; each tile starts grey on 等待中控 until the Station reports.
PortTile::PortTile(int number, const QString& device, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("tile%1").arg(number));
    setFrameShape(QFrame::Box);
    setMinimumSize(200, 96);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    QLabel* name = plainText(QStringLiteral("name"));
    name->setText(QStringLiteral("端口 %1　%2").arg(number).arg(shownPath(device)));
    state_ = plainText(QStringLiteral("state"));
    QFont big = state_->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    state_->setFont(big);
    state_->setWordWrap(true);
    version_ = plainText(QStringLiteral("version"));
    last_ = plainText(QStringLiteral("last"));
    layout->addWidget(name);
    layout->addWidget(state_, 1);
    layout->addWidget(version_);
    layout->addWidget(last_);
    paint(QStringLiteral("等待中控"), kWaitingGrey);
}

// The version line is updated whenever a state carries one, even in the Done phase that leaves the
// word and colour alone.
void PortTile::showState(const PortState& state) {
    if (!state.version.isEmpty())
        version_->setText(QStringLiteral("版本 ") + escapedControls(state.version));
    // Done: the result shown stands until the controller is taken away.
    if (state.phase == PortState::Phase::Done)
        return;
    const TileLook look = stateLook(state);
    paint(look.word, look.color);
}

// The word and colour come from resultLook; the last line shows the local finishing time and 完成 or
// 失败, and stays until the next result.
void PortTile::showResult(const StationResult& result) {
    const TileLook look = resultLook(result);
    paint(look.word, look.color);
    if (!result.version.isEmpty())
        version_->setText(QStringLiteral("版本 ") + escapedControls(result.version));
    last_->setText(QStringLiteral("上次 %1 %2")
                       .arg(result.finished.toLocalTime().toString(QStringLiteral("HH:mm:ss")),
                            result.ok() ? QStringLiteral("完成") : QStringLiteral("失败")));
}

// word() and color() read back what paint() last set.
QString PortTile::word() const {
    return state_->text();
}

QColor PortTile::color() const {
    return color_;
}

// color_ is kept alongside the palette so color() does not have to read the palette back.
void PortTile::paint(const QString& word, const QColor& color) {
    state_->setText(word);
    color_ = color;
    setBackground(this, color);
}

// An empty settingsFile uses the platform's native store under the hb362 names; a given file is
// read and written as INI.
StationWindow::StationWindow(const Options& options, QWidget* parent) : QWidget(parent) {
    settings_ =
        options.settingsFile.isEmpty()
            ? std::make_unique<QSettings>(QStringLiteral("hb362"), QStringLiteral("hb362-station"))
            : std::make_unique<QSettings>(options.settingsFile, QSettings::IniFormat);
    chosenLog_ = options.logFile;
    build();
    // A template given in the options wins over the one remembered from the last load.
    const QString file = options.templateFile.isEmpty() ? settings_->value(kTemplateKey).toString()
                                                        : options.templateFile;
    if (!file.isEmpty())
        loadTemplate(file);
    updateControls();
    // With a refused template the red refusal text already explains why nothing starts, so the
    // status line speaks only when no template was loaded at all.
    if (options.start) {
        if (startButton_->isEnabled())
            startWatching();
        else if (refusal_.isEmpty())
            showStatus(QStringLiteral("没有模板，无法开始"), true);
    }
}

StationWindow::~StationWindow() = default;

// Builds the whole window once; the constructor calls this before any template is loaded, and
// loadTemplate and updateControls rely on every widget pointer being set here.
void StationWindow::build() {
    setObjectName(QStringLiteral("StationWindow"));
    setWindowTitle(QStringLiteral("HB362 工位批量下载"));
    QFont f = font();
    // The font families are tried in order, so the CJK text still has a face where SimSun is
    // absent.
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSize(9);
    setFont(f);

    // Everything scrolls where the screen is smaller than the window wants.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("stationScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);

    auto* top = new QGroupBox(QStringLiteral("模板与端口"), content);
    auto* grid = new QGridLayout(top);
    buildTemplateRow(grid);
    buildPortChoice(grid);
    column->addWidget(top);

    auto* controls = new QHBoxLayout;
    startButton_ = new QPushButton(QStringLiteral("开始"), content);
    startButton_->setObjectName(QStringLiteral("start"));
    stopButton_ = new QPushButton(QStringLiteral("停止"), content);
    stopButton_->setObjectName(QStringLiteral("stop"));
    sound_ = new QCheckBox(QStringLiteral("声音提示"), content);
    sound_->setObjectName(QStringLiteral("sound"));
    sound_->setChecked(settings_->value(kSoundKey, true).toBool());
    logLabel_ = plainText(QStringLiteral("logPath"), content);
    logButton_ = new QPushButton(QStringLiteral("选择日志文件…"), content);
    logButton_->setObjectName(QStringLiteral("chooseLog"));
    controls->addWidget(startButton_);
    controls->addWidget(stopButton_);
    controls->addWidget(sound_);
    controls->addSpacing(20);
    QLabel* logCaption = plainText(QStringLiteral("logCaption"), content);
    logCaption->setText(QStringLiteral("日志文件："));
    controls->addWidget(logCaption);
    controls->addWidget(logLabel_, 1);
    controls->addWidget(logButton_);
    column->addLayout(controls);
    status_ = plainText(QStringLiteral("status"), content);
    status_->setWordWrap(true);
    column->addWidget(status_);

    tileArea_ = new QWidget(content);
    tileArea_->setObjectName(QStringLiteral("tiles"));
    tileGrid_ = new QGridLayout(tileArea_);
    tileGrid_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tileArea_);

    counters_ = plainText(QStringLiteral("counters"), content);
    QFont big = counters_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    counters_->setFont(big);
    column->addWidget(counters_);

    auto* logBox = new QGroupBox(QStringLiteral("本次记录（最新的在上）"), content);
    auto* logLayout = new QVBoxLayout(logBox);
    table_ = new QTableWidget(0, 5, logBox);
    table_->setObjectName(QStringLiteral("logTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("端口"),
                                       QStringLiteral("版本"), QStringLiteral("结果"),
                                       QStringLiteral("差异")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setStretchLastSection(true);
    // The fifth column, 差异, has no fixed width and takes the stretch set above.
    for (const auto& [cell, width] : {std::pair{0, 80}, {1, 140}, {2, 90}, {3, 340}})
        table_->setColumnWidth(cell, width);
    table_->verticalHeader()->setVisible(false);
    table_->setMinimumHeight(160);
    // The copy action is bound to the system copy shortcut only while the table or its children
    // have focus, and it also appears in the table's context menu.
    auto* copy = new QAction(QStringLiteral("复制"), table_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(copy);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &StationWindow::copyTable);
    auto* copyButton = new QPushButton(QStringLiteral("复制表格"), logBox);
    copyButton->setObjectName(QStringLiteral("copyTable"));
    connect(copyButton, &QPushButton::clicked, this, &StationWindow::copyTable);
    logLayout->addWidget(table_);
    logLayout->addWidget(copyButton, 0, Qt::AlignLeft);
    column->addWidget(logBox, 1);

    counters_->setText(QStringLiteral("完成 0　失败 0　平均 0.0 秒/台"));

    connect(startButton_, &QPushButton::clicked, this, &StationWindow::startWatching);
    connect(stopButton_, &QPushButton::clicked, this, &StationWindow::stopWatching);
    connect(logButton_, &QPushButton::clicked, this, &StationWindow::chooseLog);
    // The sound choice is stored as soon as it is toggled, unlike the port choice, which waits for
    // start or close.
    connect(sound_, &QCheckBox::toggled, this,
            [this](bool on) { settings_->setValue(kSoundKey, on); });

    // Example: an available area of 1366x728 less 16x48 gives 1350x680, so the 1200x680 wanted
    // fits unchanged; a smaller screen shrinks the window and the scroll area takes over.
    QSize size = kWindowSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

void StationWindow::buildTemplateRow(QGridLayout* grid) {
    templateButton_ = new QPushButton(QStringLiteral("选择模板…"));
    templateButton_->setObjectName(QStringLiteral("chooseTemplate"));
    connect(templateButton_, &QPushButton::clicked, this, &StationWindow::chooseTemplate);
    templatePathLabel_ = plainText(QStringLiteral("templatePath"));
    templatePathLabel_->setText(QStringLiteral("（未选择模板）"));
    summaryLabel_ = plainText(QStringLiteral("summary"));
    shaLabel_ = plainText(QStringLiteral("sha"));
    refusalLabel_ = plainText(QStringLiteral("refusal"));
    refusalLabel_->setWordWrap(true);
    setTextColour(refusalLabel_, Qt::red);
    // Hidden until loadTemplate finds a reason to refuse.
    refusalLabel_->hide();
    grid->addWidget(templateButton_, 0, 0);
    grid->addWidget(templatePathLabel_, 0, 1, 1, 3);
    grid->addWidget(summaryLabel_, 1, 1, 1, 2);
    grid->addWidget(shaLabel_, 1, 3);
    grid->addWidget(refusalLabel_, 2, 1, 1, 3);
    grid->setColumnStretch(2, 1);
}

// One box per port number from kFirstPortNumber to kLastPortNumber, in order, so portBoxes_[n -
// kFirstPortNumber] is port n's box; with nothing stored, all ports is chosen.
void StationWindow::buildPortChoice(QGridLayout* grid) {
    allPorts_ = new QRadioButton(QStringLiteral("端口表中的全部端口"));
    allPorts_->setObjectName(QStringLiteral("allPorts"));
    listedPorts_ = new QRadioButton(QStringLiteral("只用选中的端口："));
    listedPorts_->setObjectName(QStringLiteral("listedPorts"));
    auto* boxes = new QWidget;
    auto* row = new QHBoxLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    const QStringList stored = settings_->value(kPortsKey).toStringList();
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        auto* box = new QCheckBox(QString::number(n));
        box->setObjectName(QStringLiteral("port%1").arg(n));
        box->setChecked(stored.contains(QString::number(n)));
        portBoxes_.append(box);
        row->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &StationWindow::updateControls);
    }
    row->addStretch(1);
    (settings_->value(kAllPortsKey, true).toBool() ? allPorts_ : listedPorts_)->setChecked(true);
    // Only allPorts_ is connected: the two radio buttons share a parent and exclude each other, so
    // any change of choice toggles it.
    connect(allPorts_, &QRadioButton::toggled, this, &StationWindow::updateControls);
    grid->addWidget(allPorts_, 3, 0);
    grid->addWidget(listedPorts_, 4, 0);
    grid->addWidget(boxes, 4, 1, 1, 3);
}

// The path label shows the absolute path even when reading fails; the path is stored in the
// settings only after a successful read.
void StationWindow::loadTemplate(const QString& path) {
    templatePath_ = QFileInfo(path).absoluteFilePath();
    templatePathLabel_->setText(shownPath(templatePath_));
    const SetFileRead read = readSetFromFile(path);
    template_ = read.values;
    summaryLabel_->clear();
    shaLabel_->clear();
    refusal_.clear();
    // A read failure leaves no summary or hash, and the refusal alone keeps the start button off.
    if (!template_) {
        refusal_ = QStringLiteral("无法读取模板：") + escapedControls(readProblemWords(read));
    } else {
        const QList<UnsendableCode> unsendable = unsendableCodes(*template_);
        if (!unsendable.isEmpty()) {
            QStringList reasons;
            for (const UnsendableCode& u : unsendable.mid(0, kShownRefusals))
                reasons << escapedControls(refusalWords(u, *template_));
            // Example: 8 codes that cannot be sent give five reasons and a sixth line ……共8处.
            if (unsendable.size() > kShownRefusals)
                reasons << QStringLiteral("……共%1处").arg(unsendable.size());
            refusal_ = QStringLiteral("中控无法保存这个模板，不能开始：\n") + reasons.join(u'\n');
        }
        summaryLabel_->setText(escapedControls(templateSummary(*template_)));
        // The hash covers the storedForm of the template when every code can be sent, and
        // otherwise the values as read; the label keeps its first twelve characters.
        const QString sha = setSha256(unsendable.isEmpty() ? storedForm(*template_) : *template_);
        shaLabel_->setText(QStringLiteral("SHA-256 ") + sha.left(12));
        settings_->setValue(kTemplateKey, templatePath_);
        // Read warnings go to the status line; with no warnings this clears it.
        showStatus(escapedControls(read.warnings.join(QStringLiteral("；"))), false);
    }
    refusalLabel_->setText(refusal_);
    refusalLabel_->setVisible(!refusal_.isEmpty());
    updateControls();
}

// The order is the running log, then one chosen by option or button, then a default named after
// the template and dated today. Example: template D:/t/set1.HB362 with no stored log folder gives
// D:/t/set1-YYYY-MM-DD.csv; a stored folder that is no longer a directory falls back to the
// template's own folder.
QString StationWindow::logPath() const {
    if (running())
        return runLog_;
    if (!chosenLog_.isEmpty())
        return chosenLog_;
    if (templatePath_.isEmpty())
        return QString();
    const QFileInfo file(templatePath_);
    QString folder = settings_->value(kLogFolderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = file.absolutePath();
    return QDir(folder).filePath(
        QStringLiteral("%1-%2.csv")
            .arg(file.completeBaseName(), QDate::currentDate().toString(Qt::ISODate)));
}

// The port table is read again on each call, so devices follow the settings file as it is now; a
// chosen number with no device there is left out.
QList<Station::Port> StationWindow::chosenPorts() const {
    const SettingsMap table = readAllSettings(kSettingsFile);
    QList<Station::Port> ports;
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        if (!allPorts_->isChecked() && !portBoxes_[n - kFirstPortNumber]->isChecked())
            continue;
        const QString device = portDevice(n, table);
        if (!device.isEmpty())
            ports.append({n, device});
    }
    return ports;
}

// Ignored while running and while no sendable template is loaded, which are the same conditions
// that enable the start button.
void StationWindow::startWatching() {
    if (running() || !template_ || !refusal_.isEmpty())
        return;
    const QList<Station::Port> ports = chosenPorts();
    if (ports.isEmpty()) {
        showStatus(QStringLiteral("没有可用的端口：选中的端口号后面没有串口设备"), true);
        return;
    }
    const QString log = logPath();
    // The Station is made before it becomes station_; if its log cannot be opened it is deleted
    // and the window stays idle.
    auto* station = new Station(*template_, QFileInfo(templatePath_).fileName(),
                                storedEntryNames(kSettingsFile), this);
    QString why;
    if (!station->openLog(log, &why)) {
        delete station;
        showStatus(
            QStringLiteral("日志文件无法写入：%1（%2）").arg(shownPath(log), escapedControls(why)),
            true);
        return;
    }
    station_ = station;
    runLog_ = log; // the file of this run, also once the date changes
    logLabel_->setText(shownPath(log));

    // A new run starts from empty tiles, table and counters; tiles are numbered by port so the
    // signals below can find them.
    qDeleteAll(tiles_);
    tiles_.clear();
    table_->setRowCount(0);
    ok_ = failed_ = 0;
    seconds_ = 0;
    counters_->setText(QStringLiteral("完成 0　失败 0　平均 0.0 秒/台"));
    int i = 0;
    for (const Station::Port& port : ports) {
        auto* tile = new PortTile(port.number, port.device, tileArea_);
        // Example: the eighth port, i = 7, goes to row 1, column 2.
        tileGrid_->addWidget(tile, i / kTileColumns, i % kTileColumns);
        tiles_.insert(port.number, tile);
        ++i;
    }
    connect(station_, &Station::portChanged, this, [this](int port, const PortState& state) {
        if (PortTile* tile = tiles_.value(port))
            tile->showState(state);
    });
    connect(station_, &Station::controllerFinished, this, &StationWindow::onFinished);
    connect(station_, &Station::stopped, this, &StationWindow::onStopped);
    // The port choice is stored only once a run really starts.
    rememberChoices();
    showStatus(QStringLiteral("正在监视 %1 个端口：接上中控即开始下载").arg(ports.size()), false);
    station_->start(ports);
    updateControls();
}

// stopping_ keeps the stop button off until onStopped() runs; station_ stays set, so the window
// still counts as running while transfers finish.
void StationWindow::stopWatching() {
    if (!station_)
        return;
    stopping_ = true;
    stopButton_->setEnabled(false);
    showStatus(QStringLiteral("正在停止：进行中的传输先完成，然后每台中控都收到释放命令"), false);
    station_->stop();
}

// Called once per finished controller; written tells whether the Station managed to append the
// record to the log file.
void StationWindow::onFinished(const StationResult& result, bool written, const QString& why) {
    if (PortTile* tile = tiles_.value(result.port))
        tile->showResult(result);
    (result.ok() ? ok_ : failed_)++;
    seconds_ += result.seconds;
    counters_->setText(QStringLiteral("完成 %1　失败 %2　平均 %3 秒/台")
                           .arg(ok_)
                           .arg(failed_)
                           .arg(seconds_ / (ok_ + failed_), 0, 'f', 1));
    // Rows are inserted at the top, so the table and its copied text read newest first.
    table_->insertRow(0);
    const QStringList cells{
        result.finished.toLocalTime().toString(QStringLiteral("HH:mm:ss")),
        QStringLiteral("%1 %2").arg(result.port).arg(escapedControls(result.device)),
        escapedControls(result.version),
        result.ok() ? QStringLiteral("完成") : QStringLiteral("失败：") + failureWords(result),
        differenceWords(result)};
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // Column 3 is the result: green for done, red for failed.
        if (c == 3)
            item->setForeground(result.ok() ? QColor(0, 128, 0) : QColor(Qt::red));
        table_->setItem(0, c, item);
    }
    if (!written)
        showStatus(QStringLiteral("这条记录没能写进日志文件：") + escapedControls(why), true);
    if (sound_->isChecked()) {
        QApplication::beep();
        if (!result.ok())
            QTimer::singleShot(kSecondBeepMs, this, [] { QApplication::beep(); });
    }
}

// Runs inside the Station's own stopped signal, so the Station is deleted later rather than here.
void StationWindow::onStopped() {
    if (!station_)
        return;
    station_->deleteLater();
    station_ = nullptr;
    stopping_ = false;
    showStatus(QStringLiteral("已停止"), false);
    updateControls();
    if (closeAfterStop_)
        QTimer::singleShot(0, this, &QWidget::close);
}

// No confirmation is asked; if a stop is already under way it is not started again, and the window
// closes once onStopped() follows.
void StationWindow::stopAndClose() {
    closeAfterStop_ = true;
    if (!station_) {
        close();
        return;
    }
    if (!stopping_)
        stopWatching();
}

// While a run exists the close is always refused; it happens later through onStopped() once every
// port is released.
void StationWindow::closeEvent(QCloseEvent* event) {
    if (!station_) {
        rememberChoices();
        event->accept();
        return;
    }
    event->ignore();
    if (closeAfterStop_)
        return; // asked already; the window closes once every port is released
    if (!stationDialogs().confirm(
            this, QStringLiteral("端口正在工作。确定停止并关闭窗口吗？"
                                 "进行中的传输会先完成，每台中控都会收到释放命令。")))
        return;
    closeAfterStop_ = true;
    stopWatching();
}

// Everything that changes the run or its settings is locked while running; the port boxes are
// usable only with 只用选中的端口 chosen, and the log label shows the path the next start would use.
void StationWindow::updateControls() {
    const bool idle = !running();
    templateButton_->setEnabled(idle);
    allPorts_->setEnabled(idle);
    listedPorts_->setEnabled(idle);
    for (QCheckBox* box : portBoxes_)
        box->setEnabled(idle && listedPorts_->isChecked());
    logButton_->setEnabled(idle);
    startButton_->setEnabled(idle && template_ && refusal_.isEmpty());
    stopButton_->setEnabled(!idle && !stopping_);
    if (idle)
        logLabel_->setText(shownPath(logPath()));
}

void StationWindow::chooseTemplate() {
    // The file dialog opens in the current template's folder, or in the working directory when
    // none is loaded yet.
    const QString folder =
        templatePath_.isEmpty() ? QDir::currentPath() : QFileInfo(templatePath_).absolutePath();
    const QString path = stationDialogs().openFile(
        this, QStringLiteral("选择模板"), folder,
        QStringLiteral("参数文件 (*.HB362 *.hb362 *.json *.csv);;所有文件 (*)"));
    if (!path.isEmpty())
        loadTemplate(path);
}

// The chosen file's folder becomes the stored log folder, so later default names land there too; a
// cancelled dialog changes nothing.
void StationWindow::chooseLog() {
    const QString path = stationDialogs().saveFile(this, QStringLiteral("选择日志文件"), logPath(),
                                                   QStringLiteral("CSV 日志 (*.csv)"));
    if (path.isEmpty())
        return;
    chosenLog_ = path;
    settings_->setValue(kLogFolderKey, QFileInfo(path).absolutePath());
    updateControls();
}

// The header line always comes first; with no rows selected every row is copied, otherwise only
// the selected ones. Missing cells become empty strings, and the text ends with a newline.
QString StationWindow::tableText() const {
    QStringList lines;
    QStringList header;
    for (int c = 0; c < table_->columnCount(); ++c)
        header << table_->horizontalHeaderItem(c)->text();
    lines << header.join(u'\t');
    const QModelIndexList selected = table_->selectionModel()->selectedRows();
    for (int r = 0; r < table_->rowCount(); ++r) {
        if (!selected.isEmpty() && !table_->selectionModel()->isRowSelected(r, QModelIndex()))
            continue;
        QStringList cells;
        for (int c = 0; c < table_->columnCount(); ++c)
            cells << (table_->item(r, c) ? table_->item(r, c)->text() : QString());
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

void StationWindow::copyTable() {
    QApplication::clipboard()->setText(tableText());
}

// Non-error text goes back to the window's normal text colour, undoing any earlier red.
void StationWindow::showStatus(const QString& text, bool error) {
    status_->setText(text);
    setTextColour(status_, error ? QColor(Qt::red) : palette().color(QPalette::WindowText));
}

// sync() writes the settings out at once instead of waiting for the QSettings object to be
// destroyed.
void StationWindow::rememberChoices() {
    settings_->setValue(kAllPortsKey, allPorts_->isChecked());
    QStringList ports;
    for (int i = 0; i < portBoxes_.size(); ++i) {
        if (portBoxes_[i]->isChecked())
            ports << QString::number(kFirstPortNumber + i);
    }
    settings_->setValue(kPortsKey, ports);
    settings_->sync();
}

} // namespace hb362::station
