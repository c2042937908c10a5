// The cycle's wait for a press's copy, for desktops that must undo their own part in the
// copy when none comes (the X11 desktop claims the clipboard just before Control+C).
#pragma once

#include "frontend/cmain_dlg.h"

namespace editions {

inline constexpr unsigned kCopyWaitMs = static_cast<unsigned>(frontend::kCopyWaitMs);

}  // namespace editions
