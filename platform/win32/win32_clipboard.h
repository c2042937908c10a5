// The Windows clipboard as wide text (CF_UNICODETEXT) crossing the seam as UTF-8, and the
// clipboard viewer chain.
#pragma once

#include <string>

#include "platform/clipboard.h"
#include "platform/win32/win32_core.h"

namespace win32desk {

// What a read of CF_UNICODETEXT found.
struct WideClipboardRead {
    enum class Outcome { text, none, noAnswer, undecodable };
    Outcome outcome = Outcome::none;
    std::string utf8;
};

class Win32Clipboard final : public platform::Clipboard {
public:
    bool open(WindowHandle owner) override;
    std::optional<std::string> getText() override;
    bool empty() override;
    bool setText(const std::string& text) override;
    bool close() override;
    WindowHandle setClipboardViewer(WindowHandle viewer) override;
    bool changeClipboardChain(WindowHandle viewer, WindowHandle next) override;

    // Reads the open clipboard's text and tells why there is none.
    WideClipboardRead read();

private:
    bool m_open = false;
};

}  // namespace win32desk
