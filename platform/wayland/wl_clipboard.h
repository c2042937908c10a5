// The clipboard through wlr data-control: change notices for the windows that joined the
// "viewer chain", reading another client's text, and serving the program's own text.
//
// wlroots keeps no clipboard data once its owner is gone, so the program serves what it
// placed until another client takes the selection; nothing else is ever claimed, so a
// press that copies nothing leaves the user's clipboard as it was.
#pragma once

#include <glib.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/gtk/gtk_core.h"
#include "platform/wayland/wl_clipboard_viewers.h"
#include "platform/wayland/wl_connection.h"

struct zwlr_data_control_manager_v1;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_source_v1;
struct zwlr_data_control_offer_v1;

namespace wldesk {

using gtkdesk::WindowHandle;

struct WlClipboardTimings {
    unsigned readTimeoutMs = 1000;  // for the owner to send its text
};

class WlClipboard final : public platform::Clipboard {
public:
    WlClipboard(gtkdesk::GtkCore& core, WlConnection& connection, WlClipboardTimings timings = {});
    ~WlClipboard() override;
    WlClipboard(const WlClipboard&) = delete;
    WlClipboard& operator=(const WlClipboard&) = delete;

    // Binds data-control on the seat; false when the compositor offers none.
    bool start();

    bool open(WindowHandle owner) override;
    platform::ClipboardText getText() override;
    bool empty() override;
    bool setText(const std::string& text) override;
    bool close() override;
    WindowHandle setClipboardViewer(WindowHandle viewer) override;
    bool changeClipboardChain(WindowHandle viewer, WindowHandle next) override;

    void windowDestroyed(WindowHandle window);
    // At exit: a keeper process takes over the text we serve (wlroots keeps none).
    void handOver();

    struct Offer {
        zwlr_data_control_offer_v1* offer = nullptr;
        std::vector<std::string> mimeTypes;
    };
    // Protocol events, reached from the listeners.
    void offerStarted(zwlr_data_control_offer_v1* offer);
    void mimeOffered(zwlr_data_control_offer_v1* offer, const char* mime);
    void selectionChanged(zwlr_data_control_offer_v1* offer);
    void primaryChanged(zwlr_data_control_offer_v1* offer);
    void sendRequested(zwlr_data_control_source_v1* source, const char* mime, int fd);
    void sourceCancelled(zwlr_data_control_source_v1* source);
    void deviceFinished();

private:
    struct Write;
    static gboolean writeReady(gint fd, GIOCondition condition, gpointer data);
    void own(const std::string& text);

    gtkdesk::GtkCore& m_core;
    WlConnection& m_connection;
    WlClipboardTimings m_timings;
    zwlr_data_control_manager_v1* m_manager = nullptr;
    zwlr_data_control_device_v1* m_device = nullptr;

    std::vector<Offer> m_offers;                      // announced, not yet the selection
    Offer m_selection;                                // the current selection's offer (none: nullptr)
    zwlr_data_control_source_v1* m_source = nullptr;  // ours, while we own the selection
    std::string m_ownText;
    bool m_awaitOwnSelection = false;  // our set_selection's own notice is still due

    bool m_open = false;
    bool m_emptied = false;
    bool m_pendingSet = false;
    std::string m_pending;
    WlClipboardViewers m_viewers;
    std::vector<std::unique_ptr<Write>> m_writes;
};

}  // namespace wldesk
