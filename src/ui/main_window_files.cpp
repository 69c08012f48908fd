// The parameter file and the entry names: handlers still to be written.
#include "main_window.h"

namespace hb362 {

void MainWindow::SaveParameterFile() {}

void MainWindow::LoadParameterFile() {}

void MainWindow::onCaptionPressed(int, Qt::MouseButton) {}

void MainWindow::重命名_Click() {}

void MainWindow::确认_Click() {}

void MainWindow::onRenameBoxPressed(Qt::MouseButton) {}

void MainWindow::SuppressContextMenu(QLineEdit*) {}

} // namespace hb362
