#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace hb362 {

// The one way out to message boxes and file dialogs. The program uses the real
// dialogs; tests install a fake that records the texts and answers at once.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // A message box with an OK button only, the application title in its title bar
    // and no icon. Returns once it is closed; events keep running meanwhile.
    virtual void message(QWidget* parent, const QString& text) = 0;

    // The platform's open and save dialogs; "" when the user cancels.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) = 0;
};

// The message box that the real message() shows, built but not shown: OK only, the
// application title, no icon, the text as plain text.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text);

// The dialogs in use: the real ones unless a test has installed its own.
Dialogs& dialogs();

// Installs replacement (not owned); nullptr restores the real dialogs. Returns the
// replacement installed before (nullptr for the real dialogs).
Dialogs* setDialogs(Dialogs* replacement);

} // namespace hb362
