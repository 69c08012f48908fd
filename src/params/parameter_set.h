#pragma once

#include "parameter_values.h"

#include <QObject>

namespace hb362 {

// The parameter set that lives for the whole run. The codes and baud texts are
// plain storage that takes any text unchanged; the two flags announce every change
// so that their check boxes can show them.
class ParameterSet : public QObject {
    Q_OBJECT
  public:
    explicit ParameterSet(QObject* parent = nullptr) : QObject(parent) {}

    // entry 1..55, page 1..7
    QString& ProtocolCodes(int entry, int page) { return values_.code(entry, page); }
    const QString& ProtocolCodes(int entry, int page) const { return values_.code(entry, page); }

    // k 1..3
    QString& BaudRates(int k) { return values_.baudRates[k - 1]; }
    const QString& BaudRates(int k) const { return values_.baudRates[k - 1]; }

    int serialFlag() const { return values_.serialFlag; }
    int keyboardFlag() const { return values_.keyboardFlag; }
    // Fail (return false) and keep the flag for anything but 0, 1 or 2.
    bool setSerialFlag(int value);
    bool setKeyboardFlag(int value);

    const ParameterValues& values() const { return values_; }
    // Replaces codes, baud texts and flags at once (a loaded file, for example).
    void assign(const ParameterValues& values);

  signals:
    void flagsChanged();

  private:
    ParameterValues values_;
};

} // namespace hb362
