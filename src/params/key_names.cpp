/*
 * Maps the on-screen keyboard's key indexes 1..kKeyCount to display names, and to and from the
 * hexadecimal codes the key picker stores. kNames is indexed from 0, so the name lookup uses key -
 * 1; keyIndexOfCode reads back codes such as keyCode writes, and also takes leading zeros and
 * trailing spaces.
 */
#include "key_names.h"

#include "code_text.h"

#include <array>

namespace hb362 {

namespace {
// In index order: main block row by row, navigation block, numeric keypad.
constexpr std::array<const char16_t*, kKeyCount> kNames{
    u"Esc",         u"F1",        u"F2",          u"F3",      u"F4",
    u"F5",          u"F6",        u"F7",          u"F8",      u"F9",
    u"F10",         u"F11",       u"F12",         u"`",       u"1",
    u"2",           u"3",         u"4",           u"5",       u"6",
    u"7",           u"8",         u"9",           u"0",       u"-",
    u"=",           u"Backspace", u"Tab",         u"Q",       u"W",
    u"E",           u"R",         u"T",           u"Y",       u"U",
    u"I",           u"O",         u"P",           u"[",       u"]",
    u"\\",          u"Caps Lock", u"A",           u"S",       u"D",
    u"F",           u"G",         u"H",           u"J",       u"K",
    u"L",           u";",         u"'",           u"Enter",   u"左 Shift",
    u"Z",           u"X",         u"C",           u"V",       u"B",
    u"N",           u"M",         u",",           u".",       u"/",
    u"右 Shift",    u"左 Ctrl",   u"左 Win",      u"左 Alt",  u"Space",
    u"右 Alt",      u"右 Win",    u"打印",        u"右 Ctrl", u"Print Screen",
    u"Scroll Lock", u"Pause",     u"Insert",      u"Home",    u"Page Up",
    u"Delete",      u"End",       u"Page Down",   u"↑",       u"←",
    u"↓",           u"→",         u"KP Num Lock", u"KP /",    u"KP *",
    u"KP -",        u"KP 7",      u"KP 8",        u"KP 9",    u"KP +",
    u"KP 4",        u"KP 5",      u"KP 6",        u"KP 1",    u"KP 2",
    u"KP 3",        u"KP 0",      u"KP .",        u"KP Enter"};
// std::array fills missing initializers with nullptr, so a list shorter than kKeyCount fails this
// check when compiling.
static_assert(
    [] {
        for (const char16_t* name : kNames)
            if (name == nullptr)
                return false;
        return true;
    }(),
    "every key 1..kKeyCount has a name");
} // namespace

QString KeyName(int key) {
    // Any index out of range, including 0, gives an empty name.
    if (key < 1 || key > kKeyCount)
        return QString();
    return QString::fromUtf16(kNames[key - 1]);
}

int keyIndexOfCode(const QString& code) {
    qsizetype end = code.size();
    // Only trailing spaces are dropped; a leading or inner blank fails the hexadecimal test.
    while (end > 0 && code[end - 1] == QLatin1Char(' '))
        --end;
    // An empty or all-blank code names no key.
    if (end == 0)
        return 0;
    int value = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (!isHexDigit(code[i]))
            return 0;
        value = value * 16 + hexValue(QString(code[i]));
        // Stopping once value passes kKeyCount also keeps a long code from overflowing: "69" is
        // 105 and gives 0, while "0068" gives 104.
        if (value > kKeyCount)
            return 0; // leading zeros keep value small; anything larger names no key
    }
    return value;
}

QString keyCode(int key) {
    // Example: 26 gives "1a", which becomes "1A".
    return PadZero(QString::number(key, 16).toUpper(), 2);
}

} // namespace hb362
