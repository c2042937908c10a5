// The clipboard role over a selection provider that is not a Wayland protocol (GNOME:
// Mutter's RemoteDesktop session clipboard): change notices for the windows that joined
// the "viewer chain", reading another client's text, serving the program's own. Nothing is
// claimed before a copy, so a press that copies nothing leaves the user's clipboard as it was.
#pragma once

#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/gtk/gtk_core.h"
#include "platform/wayland/wl_clipboard_viewers.h"
#include "platform/wayland/wl_provider_roles.h"

namespace wldesk {

struct WlSessionClipboardTimings {
    unsigned readTimeoutMs = 1000;  // for the owner to send its text
};

class WlSessionClipboard final : public platform::Clipboard {
public:
    WlSessionClipboard(gtkdesk::GtkCore& core, WlSelection& selection,
                       WlSessionClipboardTimings timings = {});
    WlSessionClipboard(const WlSessionClipboard&) = delete;
    WlSessionClipboard& operator=(const WlSessionClipboard&) = delete;

    bool open(platform::WindowHandle owner) override;
    platform::ClipboardText getText() override;
    bool empty() override;
    bool setText(const std::string& text) override;
    bool close() override;
    platform::WindowHandle setClipboardViewer(platform::WindowHandle viewer) override;
    bool changeClipboardChain(platform::WindowHandle viewer, platform::WindowHandle next) override;

    void windowDestroyed(platform::WindowHandle window);

private:
    WlSelection& m_selection;
    WlSessionClipboardTimings m_timings;
    bool m_open = false;
    bool m_pendingSet = false;
    std::string m_pending;
    bool m_own = false;  // the selection is the text we placed
    std::string m_ownText;
    WlClipboardViewers m_viewers;
};

}  // namespace wldesk
