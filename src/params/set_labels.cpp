/*
 * Maps the numbered fields of a parameter set to the captions the window shows. The three baud
 * slots and two flags use fixed tables. Entry names are read from the settings file under
 * entryNameKey, with a numbered default where a name is absent or empty.
 */
#include "set_labels.h"

#include "code_text.h"
#include "settings_file.h"

namespace hb362 {

QString baudCaption(int slot) {
    static const std::array<QString, kBaudSlots> captions{QStringLiteral("Link485波特率"),
                                                          QStringLiteral("VOD串口波特率"),
                                                          QStringLiteral("DSP串口波特率")};
    // Slots outside 1..3, such as 0 or 4, give an empty caption rather than reading past the
    // table.
    return slot >= 1 && slot <= kBaudSlots ? captions[slot - 1] : QString();
}

QString flagCaption(int flag) {
    static const std::array<QString, kFlagCount> captions{QStringLiteral("中控串口到VOD"),
                                                          QStringLiteral("中控键盘到VOD")};
    return flag >= 1 && flag <= kFlagCount ? captions[flag - 1] : QString();
}

int flagValue(const ParameterValues& values, int flag) {
    // Flag 1 reads serialFlag and every other value, not only 2, reads keyboardFlag, so callers
    // keep to 1..kFlagCount.
    return flag == 1 ? values.serialFlag : values.keyboardFlag;
}

void setFlagValue(ParameterValues& values, int flag, int value) {
    (flag == 1 ? values.serialFlag : values.keyboardFlag) = value;
}

QString defaultEntryCaption(int entry) {
    return QStringLiteral("预留 ") + QString::number(entry);
}

EntryNames defaultEntryCaptions() {
    EntryNames names;
    for (int entry = 1; entry <= kEntries; ++entry)
        names[entry - 1] = defaultEntryCaption(entry);
    return names;
}

EntryNames storedEntryNames(const QString& settingsPath) {
    const SettingsMap settings = readAllSettings(settingsPath);
    EntryNames names;
    for (int entry = 1; entry <= kEntries; ++entry)
        names[entry - 1] = settings.value(entryNameKey(entry));
    return names;
}

// Entry 7 with no name07, or an empty one, becomes "预留 7".
EntryNames entryCaptions(const QString& settingsPath) {
    EntryNames captions = storedEntryNames(settingsPath);
    for (int entry = 1; entry <= kEntries; ++entry) {
        if (captions[entry - 1].isEmpty())
            captions[entry - 1] = defaultEntryCaption(entry);
    }
    return captions;
}

} // namespace hb362
