/*
 * Moves the hotkey values between the struct and the settings file, one profile call per key. The
 * key strings in read and write must stay identical, or a saved value would come back as its
 * default.
 */
#include "app/hotkey_settings.h"

#include "app/cspell_app.h"

namespace app {

HotkeySettings HotkeySettings::read(const CSpellApp& app, int defaultScanCode) {
    HotkeySettings s;
    s.HotKeyRequiresControl = app.GetProfileIntA(kSettingsSection, "HotKeyRequiresControl", 0);
    s.HotKeyRequiresAlt = app.GetProfileIntA(kSettingsSection, "HotKeyRequiresAlt", 0);
    s.HotKeyRequiresShift = app.GetProfileIntA(kSettingsSection, "HotKeyRequiresShift", 0);
    // Only this modifier defaults to 1, so without a settings file the hotkey is the Win key plus
    // defaultScanCode.
    s.HotKeyRequiresWinKey = app.GetProfileIntA(kSettingsSection, "HotKeyRequiresWinKey", 1);
    s.HotKeyScanCode = app.GetProfileIntA(kSettingsSection, "HotKeyScanCode", defaultScanCode);
    s.FirstTimeRun = app.GetProfileIntA(kSettingsSection, "FirstTimeRun", 1);
    return s;
}

void HotkeySettings::write(const CSpellApp& app) const {
    app.WriteProfileInt(kSettingsSection, "HotKeyRequiresControl", HotKeyRequiresControl);
    app.WriteProfileInt(kSettingsSection, "HotKeyRequiresAlt", HotKeyRequiresAlt);
    app.WriteProfileInt(kSettingsSection, "HotKeyRequiresShift", HotKeyRequiresShift);
    app.WriteProfileInt(kSettingsSection, "HotKeyRequiresWinKey", HotKeyRequiresWinKey);
    app.WriteProfileInt(kSettingsSection, "HotKeyScanCode", HotKeyScanCode);
    // The member is not consulted: saving settings is what ends the first run.
    app.WriteProfileInt(kSettingsSection, "FirstTimeRun", 0);
}

}  // namespace app
