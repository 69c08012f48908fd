/*
 * Supplies the dialogs the station window reaches through stationDialogs(): a file-local
 * RealDialogs built on QMessageBox and QFileDialog, and a pointer that setStationDialogs() can
 * point at another implementation. Until something is installed, or after nullptr is installed,
 * every call goes to the one RealDialogs object.
 */
#include "station_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace hb362::station {

namespace {

class RealDialogs : public StationDialogs {
  public:
    bool confirm(QWidget* parent, const QString& text) override {
        QMessageBox box(parent);
        box.setWindowTitle(QCoreApplication::applicationName());
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        // 取消 is both the default and the escape button, so pressing Enter or Escape without
        // thinking answers no.
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        // Any ending other than a click on 确定 gives false.
        return box.clickedButton() == ok;
    }
    QString openFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& path,
                     const QString& filter) override {
        // Rows are appended to a log that exists: no question about replacing it.
        return QFileDialog::getSaveFileName(parent, title, path, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
};

RealDialogs realDialogs;
// Not owned; setStationDialogs() swaps it and hands back the previous value so a test can put it
// back.
StationDialogs* installed = nullptr;

} // namespace

StationDialogs& stationDialogs() {
    return installed ? *installed : realDialogs;
}

StationDialogs* setStationDialogs(StationDialogs* replacement) {
    StationDialogs* before = installed;
    installed = replacement;
    return before;
}

} // namespace hb362::station
