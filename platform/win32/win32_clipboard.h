// The Windows clipboard as wide text (CF_UNICODETEXT) crossing the seam as UTF-8, and the
// clipboard viewer chain.
#pragma once

#include <string>

#include "platform/clipboard.h"
#include "platform/win32/win32_core.h"

namespace win32desk {

class Win32Clipboard final : public platform::Clipboard {
public:
    bool open(WindowHandle owner) override;
    // CF_UNICODETEXT up to its NUL, as UTF-8. The text ends at the first NUL: the block may be
    // larger than the text, and what follows the terminator is not the owner's.
    platform::ClipboardText getText() override;
    bool empty() override;
    bool setText(const std::string& text) override;
    bool close() override;
    WindowHandle setClipboardViewer(WindowHandle viewer) override;
    bool changeClipboardChain(WindowHandle viewer, WindowHandle next) override;

private:
    bool m_open = false;
};

}  // namespace win32desk
