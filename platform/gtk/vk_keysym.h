// Windows virtual-key codes and keysyms (X11 and xkbcommon share them): the table both
// directions use.
#pragma once

#include <cstdint>

namespace gtkdesk {

// The keysym a virtual key names (the unshifted one for letters and digits); 0 when none.
unsigned long keysymForVirtualKey(int virtualKey);
// The virtual key of a keysym, either case for letters; 0 when none.
int virtualKeyForKeysym(unsigned long keysym);
// Whether Windows calls the key "extended" (HOTKEYF_EXT in a hotkey control).
bool isExtendedKeysym(unsigned long keysym);
// A short name to show in the hotkey field ("F7", "Z", "Page Down"); empty when unknown.
const char* virtualKeyName(int virtualKey);

}  // namespace gtkdesk
