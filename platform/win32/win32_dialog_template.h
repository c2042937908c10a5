// A dialog template from resources/ as the in-memory DLGTEMPLATEEX that Windows' dialog
// manager builds a dialog from. Platform-free (the style numbers are Windows' own), so the
// host's tests check the bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog_template.h"

namespace win32desk {

struct WindowStyles {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
};

// The dialog window's styles. WS_VISIBLE is left out: the host shows the dialog itself
// once it is initialised.
WindowStyles dialogStyles(const platform::DialogTemplate& tmpl);

// A control's window styles (WS_CHILD and the class's own) and extended styles.
WindowStyles controlStyles(const platform::ControlTemplate& control);

// The predefined window class's atom for the control kind (0x0080 Button ... 0x0083 List box).
std::uint16_t controlClassAtom(platform::ControlKind kind);

// The whole template, DWORD-aligned items included, ready for CreateDialogIndirectParamW.
// The vector's storage is aligned for DWORDs, as the dialog manager requires.
std::vector<std::uint32_t> buildDialogTemplateEx(const platform::DialogTemplate& tmpl);

}  // namespace win32desk
