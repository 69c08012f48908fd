// The parameter file (save and load through the file dialogs) and the entry names
// (the captions' rename box and its two menus).
#include "dialogs.h"
#include "entries_frame.h"
#include "main_window.h"
#include "params/code_text.h"
#include "params/file_access.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/settings_file.h"
#include "window_texts.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace hb362 {

namespace {

constexpr int kFirstNamedEntry = 15; // entries 1..14 take names from name.n only
// How long a file named at start waits for the version reply after connecting.
constexpr int kStartFileGraceMs = 3000;

// "name.n" is looked up in the working directory: a file dialog that moved it would
// move the settings with it, so whatever the platform's dialog does is undone.
class KeepWorkingDirectory {
  public:
    KeepWorkingDirectory() : path_(QDir::currentPath()) {}
    ~KeepWorkingDirectory() {
        if (QDir::currentPath() != path_)
            QDir::setCurrent(path_);
    }
    KeepWorkingDirectory(const KeepWorkingDirectory&) = delete;
    KeepWorkingDirectory& operator=(const KeepWorkingDirectory&) = delete;

  private:
    QString path_;
};

// The working folder, where name.n lives: where both dialogs start. Started from the
// unpacked zip it is the program's own folder; an installed program's folder takes no
// files, so a menu start works in the user's own folder instead.
QString startFolder() {
    return QDir::currentPath();
}

// The chosen file to read, or "" when the dialog was cancelled.
QString AskOpenPath(QWidget* parent, const QString& ext) {
    const KeepWorkingDirectory keep;
    return dialogs().openFile(parent, wintexts::kFileDialogTitle, startFolder(),
                              wintexts::fileDialogFilter(ext));
}

// The file to write, completed with "." + ext, or "" when the dialog was cancelled.
QString AskSavePath(QWidget* parent, const QString& ext) {
    QString path;
    {
        const KeepWorkingDirectory keep;
        path = dialogs().saveFile(parent, wintexts::kFileDialogTitle, startFolder(),
                                  wintexts::fileDialogFilter(ext));
    }
    // Windows cannot keep trailing blanks in a file name; they are dropped on every
    // platform alike, before the extension is added.
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    return withParameterExtension(path, ext);
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

void MainWindow::SaveParameterFile() {
    // Composed before the dialog: events that run while it is open change nothing here.
    const QString text = composeParameterFile(set_.values());
    const QString path = AskSavePath(this, kParameterFileExtension);
    if (path.isEmpty())
        return;
    // A device or a FIFO of that name is never replaced by a file (a folder is
    // refused by the write itself).
    if (const PathKind kind = pathKind(path);
        kind != PathKind::Missing && kind != PathKind::RegularFile && kind != PathKind::Folder) {
        showMessage(wintexts::saveFailedNotRegular(shownPath(path)));
        return;
    }
    if (WriteTextFile(path, text))
        return;
    showMessage(toGbk(text) ? wintexts::saveFailedNotWritten(shownPath(path))
                            : wintexts::saveFailedNotGbk(shownPath(path)));
}

void MainWindow::LoadParameterFile() {
    const QString path = AskOpenPath(this, kParameterFileExtension);
    if (!path.isEmpty())
        loadParameterFileFrom(path);
    else
        // Whatever came of it, page 1 is chosen again and the key picker goes away.
        onSelectorClicked(1);
}

void MainWindow::loadParameterFileFrom(const QString& path) {
    const auto load = [&] {
        ParameterValues values = set_.values();
        switch (readParameterFileAt(path, values)) {
        case LoadStatus::FormatError:
            showMessage(wintexts::kFileFormatError);
            return;
        case LoadStatus::ReadFailed:
            showMessage(wintexts::kFileReadFailed);
            return;
        case LoadStatus::Ok:
            break;
        }
        // The flag boxes follow the set, also while they are disabled.
        set_.assign(values);
        ShowPage(1);
    };
    load();
    // Whatever came of it, page 1 is chosen again and the key picker goes away.
    onSelectorClicked(1);
}

void MainWindow::loadStartFileWhenReady() {
    if (options_.startFile.isEmpty() || closing_)
        return;
    // Not connected: the connect sequence ended with its message, nothing more comes.
    if (!controller_->mainPort().isOpen()) {
        loadStartFile();
        return;
    }
    // Connected: the version reply starts the automatic read, which would replace the
    // file's set; the file follows that read. A controller that never answers the
    // version request leaves the file to the grace period.
    connect(controller_.get(), &Controller::versionReceived, this,
            [this] { startReadSeen_ = true; });
    connect(controller_.get(), &Controller::uploadEnded, this, [this] { loadStartFile(); });
    QTimer::singleShot(kStartFileGraceMs, this, [this] {
        if (!startReadSeen_)
            loadStartFile();
    });
}

void MainWindow::loadStartFile() {
    if (closing_ || options_.startFile.isEmpty())
        return;
    const QString path = options_.startFile;
    options_.startFile.clear(); // once only
    loadParameterFileFrom(path);
}

void MainWindow::onCaptionPressed(int i, Qt::MouseButton button) {
    if (i < kFirstNamedEntry || i > kEntries)
        return;
    RenameIndex = i;
    if (!entriesFrame_->isRenameBoxParked()) {
        // On show over another caption: it moves here, what was typed there is dropped.
        重命名_Click();
        return;
    }
    if (button == Qt::RightButton)
        captionMenu_->popup(QCursor::pos());
}

void MainWindow::重命名_Click() {
    if (RenameIndex < kFirstNamedEntry || RenameIndex > kEntries)
        return;
    entriesFrame_->showRenameBox(RenameIndex);
}

void MainWindow::确认_Click() {
    const int i = RenameIndex;
    if (i < kFirstNamedEntry || i > kEntries)
        return;
    const QString name = entriesFrame_->renameBox()->text();
    // A name that cannot be stored is not shown either; the box stays on show so the
    // typed text can be corrected and confirmed again.
    if (!toGbk(name)) {
        showMessage(wintexts::kNameNotGbk);
        return;
    }
    if (!WriteSetting(kSettingsFile, entryNameKey(i), name)) {
        showMessage(wintexts::nameNotWritten(shownPath(kSettingsFile)));
        return;
    }
    entriesFrame_->parkRenameBox();
    entriesFrame_->caption(i)->setText(name);
}

void MainWindow::onRenameBoxPressed(Qt::MouseButton button) {
    if (button == Qt::RightButton)
        renameMenu_->popup(QCursor::pos());
}

} // namespace hb362
