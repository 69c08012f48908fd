// The parameter file (save and load through the file dialogs) and the entry names
// (the captions' rename box and its two menus).
#include "dialogs.h"
#include "main_window.h"
#include "params/code_text.h"
#include "params/file_access.h"
#include "params/gbk_text.h"
#include "params/parameter_file.h"
#include "params/settings_file.h"
#include "protocol_frame.h"
#include "window_texts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace hb362 {

namespace {

constexpr int kFirstNamedEntry = 15; // entries 1..14 take names from name.n only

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

// The folder of the program's own executable: where both dialogs start.
QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

// The chosen file to read, or "" when the dialog was cancelled.
QString AskOpenPath(QWidget* parent, const QString& ext) {
    const KeepWorkingDirectory keep;
    return dialogs().openFile(parent, wintexts::kFileDialogTitle, programFolder(),
                              wintexts::fileDialogFilter(ext));
}

// The file to write, completed with "." + ext, or "" when the dialog was cancelled.
QString AskSavePath(QWidget* parent, const QString& ext) {
    QString path;
    {
        const KeepWorkingDirectory keep;
        path = dialogs().saveFile(parent, wintexts::kFileDialogTitle, programFolder(),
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
    const auto load = [this] {
        const QString path = AskOpenPath(this, kParameterFileExtension);
        if (path.isEmpty())
            return;
        ParameterValues values = set_.values();
        switch (loadParameterFile(path, values)) {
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

void MainWindow::onCaptionPressed(int i, Qt::MouseButton button) {
    if (i < kFirstNamedEntry || i > kEntries)
        return;
    RenameIndex = i;
    if (!protocolFrame_->isRenameBoxParked()) {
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
    protocolFrame_->showRenameBox(RenameIndex);
}

void MainWindow::确认_Click() {
    const int i = RenameIndex;
    if (i < kFirstNamedEntry || i > kEntries)
        return;
    const QString name = protocolFrame_->renameBox()->text();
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
    protocolFrame_->parkRenameBox();
    protocolFrame_->caption(i)->setText(name);
}

void MainWindow::onRenameBoxPressed(Qt::MouseButton button) {
    if (button == Qt::RightButton)
        renameMenu_->popup(QCursor::pos());
}

} // namespace hb362
