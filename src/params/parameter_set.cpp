/*
 * Flag setters store a value only when isValidFlag accepts it, and emit flagsChanged only when the
 * stored value really changes. assign replaces every value at once and emits flagsChanged at most
 * once, and only when either flag differs.
 */
#include "parameter_set.h"

namespace hb362 {

namespace {
bool setFlag(int& flag, int value) {
    if (!isValidFlag(value))
        return false;
    flag = value;
    return true;
}
} // namespace

bool ParameterSet::setSerialFlag(int value) {
    const int before = values_.serialFlag;
    if (!setFlag(values_.serialFlag, value))
        return false;
    // Setting the flag to the value it already holds succeeds without a signal.
    if (before != value)
        emit flagsChanged();
    return true;
}

bool ParameterSet::setKeyboardFlag(int value) {
    const int before = values_.keyboardFlag;
    if (!setFlag(values_.keyboardFlag, value))
        return false;
    if (before != value)
        emit flagsChanged();
    return true;
}

void ParameterSet::assign(const ParameterValues& values) {
    const bool flagsDiffer =
        values.serialFlag != values_.serialFlag || values.keyboardFlag != values_.keyboardFlag;
    values_ = values;
    if (flagsDiffer)
        emit flagsChanged();
}

} // namespace hb362
