#include "platform/wayland/wl_desktop.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/gtk/gtk_controls.h"
#include "platform/gtk/gtk_core.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_end_requests.h"
#include "platform/gtk/gtk_message_boxes.h"
#include "platform/gtk/gtk_runtime.h"
#include "platform/gtk/gtk_shell.h"
#include "platform/gtk/gtk_timers.h"
#include "platform/gtk/gtk_timing.h"
#include "platform/wayland/wl_clipboard.h"
#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_hotkeys.h"
#include "platform/wayland/wl_keyboard.h"
#include "platform/wayland/wl_sway_ipc.h"
#include "platform/wayland/wl_toplevels.h"
#include "platform/wayland/wl_trigger.h"
#include "platform/wayland/wl_virtual_keyboard.h"
#include "platform/wayland/wl_windows.h"

namespace wldesk {

using namespace gtkdesk;

struct WlDesktop::Roles {
    std::string programName;
    GtkCore core;
    WlConnection connection;
    WlSwayIpc ipc;
    WlToplevels toplevels{connection};
    WlVirtualKeyboard virtualKeyboard{connection};
    WlWindows windows{core, connection, toplevels};
    WlClipboard clipboard{core, connection};
    WlSwayHotkeys hotkeys{core, ipc, programName};
    WlKeyboard keyboard{virtualKeyboard};
    GtkTimers timers{core.registry, core.dispatcher};
    GtkMessageBoxes messageBoxes{core};
    XdgShell shell;
    GtkRuntime runtime;
    EnvDebugOutput debug;
    GtkDialogHost dialogs{core};
    GtkControls controls{core};
    WlTriggerServer trigger;
    EndRequests endRequests{core, runtime};
    platform::Platform platform{windows,      clipboard, hotkeys, keyboard, timers,  core.dispatcher,
                                messageBoxes, shell,     runtime, debug,    dialogs, controls};
    bool hasClipboard = false, hasKeys = false, hasToplevels = false, hasHotkeys = false, hasTrigger = false;

    explicit Roles(const DesktopOptions& options)
        : programName(g_get_prgname() ? g_get_prgname() : "spell"),
          runtime(core, options.productName + " - Aspell") {}
};

WlOffer WlOffer::probe() {
    WlOffer offer;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display) return offer;
    WlConnection connection;
    if (!connection.connect()) return offer;
    offer.display = true;
    offer.clipboard = connection.has("zwlr_data_control_manager_v1");
    offer.keys = connection.has("zwp_virtual_keyboard_manager_v1");
    offer.toplevels = connection.has("zwlr_foreign_toplevel_manager_v1");
    WlSwayIpc ipc;
    offer.swayHotkeys = ipc.connect();
    return offer;
}

WlDesktop::WlDesktop(const DesktopOptions& options) : m_roles(std::make_unique<Roles>(options)) {
    Roles& r = *m_roles;
    g_set_application_name(options.productName.c_str());
    for (const auto& icon : options.icons) r.core.icons.add(icon.iconId, icon.png, icon.size);
    if (r.connection.connect()) {
        r.hasKeys = r.virtualKeyboard.create();
        r.hasClipboard = r.clipboard.start();
        r.hasToplevels = r.toplevels.start();
        r.connection.attachToMainLoop();
    }
    r.hasHotkeys = r.ipc.connect() && r.hotkeys.start();
    r.hasTrigger = r.trigger.listen(r.programName, [&r] {
        WindowHandle window;
        int id = 0;
        unsigned modifiers = 0;
        int virtualKey = 0;
        // A request is a press of the program's hotkey, whoever delivers it.
        if (!r.hotkeys.firstRegistration(window, id, modifiers, virtualKey)) return;
        timingMark("trigger-request");
        r.core.dispatcher.postMessage(window, platform::msg::hotkey, static_cast<platform::WParam>(id),
                                      static_cast<platform::LParam>(platform::makeWParam(
                                          modifiers, static_cast<unsigned>(virtualKey))));
    });
    r.core.windowDestroyed.push_back([&r](WindowHandle w) {
        r.timers.killTimersOf(w);
        r.hotkeys.windowDestroyed(w);
        r.clipboard.windowDestroyed(w);
    });
    r.debug.outputDebugString("Linux desktop: Wayland (" +
                              std::string(r.hasClipboard ? "data-control" : "no clipboard") + ", " +
                              (r.hasKeys ? "virtual keyboard" : "no keys") + ", " +
                              (r.hasToplevels ? "foreign-toplevel" : "no window list") + ", " +
                              (r.hasHotkeys ? "sway IPC" : "no hotkey") + ")\n");
}

WlDesktop::~WlDesktop() {
    m_roles->dialogs.destroyAll();
}

platform::Platform& WlDesktop::platform() {
    return m_roles->platform;
}

std::vector<std::string> WlDesktop::missingRoles() const {
    const Roles& r = *m_roles;
    std::vector<std::string> missing;
    const std::string program = r.programName;
    if (!r.hasClipboard)
        missing.push_back(
            "The compositor offers no clipboard access (wlr data-control): nothing can be checked "
            "in native Wayland windows. Start the program in an X11 session to check X11 windows.");
    if (!r.hasKeys)
        missing.push_back(
            "The compositor offers no virtual keyboard: the copy and paste keys cannot be typed "
            "into native Wayland windows.");
    if (!r.hasToplevels)
        missing.push_back(
            "The compositor offers no window list (wlr foreign-toplevel): the checked window is "
            "not brought back by the program; click it before the paste if the focus stays here.");
    if (!r.hasHotkeys)
        missing.push_back(
            "The compositor offers no global hotkey to programs: bind a key of the compositor's "
            "own to the command \"" +
            program + " --check\".");
    return missing;
}

namespace {

// Says once per session (the runtime folder lives as long as it) which roles have no
// provider here and what the user can do.
void tellMissingRoles(WlDesktop& desktop, const std::string& productName) {
    const std::vector<std::string> missing = desktop.missingRoles();
    if (missing.empty()) return;
    std::string text;
    for (const std::string& line : missing) text += line + "\n\n";
    text += "X11 windows are still reached through XWayland when it runs.";
    platform::Platform& p = desktop.platform();
    p.debug.outputDebugString(text + "\n");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        const std::string marker = std::string(runtime) + "/" + g_get_prgname() + "-roles-told";
        const int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return;  // told already in this session
        close(fd);
    }
    p.messageBoxes.messageBox(platform::kNoWindow, text, productName, platform::MessageBoxType::ok);
}

}  // namespace

bool WlBackend::offered(std::string& whyNot) {
    const WlOffer offer = WlOffer::probe();
    if (offer.usable()) return true;
    if (!offer.display)
        whyNot = "no Wayland display";
    else if (!offer.clipboard)
        whyNot = "the compositor offers no wlr data-control";
    else
        whyNot = "the compositor offers no virtual keyboard";
    return false;
}

// Every role without a provider is told, not refused: the desktop always opens.
std::unique_ptr<gtkdesk::LinuxDesktop> WlBackend::open(const gtkdesk::DesktopOptions& options, std::string&) {
    auto desktop = std::make_unique<WlDesktop>(options);
    tellMissingRoles(*desktop, options.productName);
    return desktop;
}

}  // namespace wldesk
