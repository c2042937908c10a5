// Hotkeys in the form KDE's global shortcut service stores them: a Qt key code with Qt's
// modifier bits, as one int.
#pragma once

namespace wldesk {

// Qt's code for a Windows virtual key (the low byte counts); 0 when Qt has none for it.
int qtKeyForVirtualKey(int virtualKey);
// The shortcut for modifiers (platform::mod bits) + virtual key; 0 when the key has no Qt code.
int qtShortcut(unsigned modifiers, int virtualKey);

}  // namespace wldesk
