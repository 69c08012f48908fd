/*
 * Routes every message box and file dialog through one replaceable Dialogs object. When none is
 * installed, it falls back to a real implementation built on QMessageBox and QFileDialog.
 */
#include "dialogs.h"

#include "window_texts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <utility>

namespace hb362 {

namespace {

class RealDialogs final : public Dialogs {
  public:
    void message(QWidget* parent, const QString& text) override {
        // The box lives only until exec() returns and the unique_ptr goes out of scope.
        makeMessageBox(parent, text)->exec();
    }

    QString openFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }

    QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override {
        // Saving replaces an existing file without a question.
        return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
};

// Null means the real dialogs are in use.
Dialogs* current = nullptr;

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, wintexts::kTitle, text,
                                             QMessageBox::Ok, parent);
    // Outside texts (codes, versions) must never be read as markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

Dialogs& dialogs() {
    // Built on first use and kept for the rest of the program.
    static RealDialogs real;
    return current ? *current : real;
}

Dialogs* setDialogs(Dialogs* replacement) {
    // Returning the previous one lets a test put back whatever was installed before it.
    return std::exchange(current, replacement);
}

} // namespace hb362
