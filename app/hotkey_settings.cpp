#include "app/hotkey_settings.h"

#include "app/ini_file.h"

namespace app {

HotkeySettings HotkeySettings::read(const IniFile& ini, int defaultScanCode) {
    HotkeySettings s;
    s.HotKeyRequiresControl = ini.getInt(kSettingsSection, "HotKeyRequiresControl", 0);
    s.HotKeyRequiresAlt = ini.getInt(kSettingsSection, "HotKeyRequiresAlt", 0);
    s.HotKeyRequiresShift = ini.getInt(kSettingsSection, "HotKeyRequiresShift", 0);
    s.HotKeyRequiresWinKey = ini.getInt(kSettingsSection, "HotKeyRequiresWinKey", 1);
    s.HotKeyScanCode = ini.getInt(kSettingsSection, "HotKeyScanCode", defaultScanCode);
    s.FirstTimeRun = ini.getInt(kSettingsSection, "FirstTimeRun", 1);
    return s;
}

void HotkeySettings::write(const IniFile& ini) const {
    ini.writeInt(kSettingsSection, "HotKeyRequiresControl", HotKeyRequiresControl);
    ini.writeInt(kSettingsSection, "HotKeyRequiresAlt", HotKeyRequiresAlt);
    ini.writeInt(kSettingsSection, "HotKeyRequiresShift", HotKeyRequiresShift);
    ini.writeInt(kSettingsSection, "HotKeyRequiresWinKey", HotKeyRequiresWinKey);
    ini.writeInt(kSettingsSection, "HotKeyScanCode", HotKeyScanCode);
    ini.writeInt(kSettingsSection, "FirstTimeRun", 0);
}

}  // namespace app
