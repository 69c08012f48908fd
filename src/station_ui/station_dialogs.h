#pragma once

#include <QString>

class QWidget;

namespace hb362::station {

// The one way out to dialogs from the station window. The program uses the real
// ones; tests install a fake that answers at once and fails on a dialog it did not
// expect.
class StationDialogs {
  public:
    virtual ~StationDialogs() = default;
    // A question with 确定 and 取消; true for 确定.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // The platform's open and save dialogs; "" when the user cancels.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& path,
                             const QString& filter) = 0;
};

// The dialogs in use: the real ones unless a test has installed its own.
StationDialogs& stationDialogs();
// Installs replacement (not owned); nullptr restores the real dialogs. Returns the
// one installed before (nullptr for the real dialogs).
StationDialogs* setStationDialogs(StationDialogs* replacement);

} // namespace hb362::station
