// The six persisted values, named after their keys in the settings file.
#pragma once

#include "app/settings_section.h"

namespace app {

class CSpellApp;

struct HotkeySettings {
    int HotKeyRequiresControl = 0;
    int HotKeyRequiresAlt = 0;
    int HotKeyRequiresShift = 0;
    int HotKeyRequiresWinKey = 1;
    int HotKeyScanCode = 0;
    int FirstTimeRun = 1;

    // Reads the six keys in their order through the application's profile functions;
    // `defaultScanCode` is the layout's key for 'z'.
    static HotkeySettings read(const CSpellApp& app, int defaultScanCode);
    // Writes the six keys in their order, FirstTimeRun as 0. A failed write goes unnoticed.
    void write(const CSpellApp& app) const;
};

}  // namespace app
