// The six persisted values, named after their keys in the settings file.
#pragma once

namespace app {

class IniFile;

inline constexpr const char* kSettingsSection = "Quendra";

struct HotkeySettings {
    int HotKeyRequiresControl = 0;
    int HotKeyRequiresAlt = 0;
    int HotKeyRequiresShift = 0;
    int HotKeyRequiresWinKey = 1;
    int HotKeyScanCode = 0;
    int FirstTimeRun = 1;

    // Reads the six keys in their order; `defaultScanCode` is the layout's key for 'z'.
    static HotkeySettings read(const IniFile& ini, int defaultScanCode);
    // Writes the six keys in their order, FirstTimeRun as 0. A failed write goes unnoticed.
    void write(const IniFile& ini) const;
};

}  // namespace app
