/*
 * Assembles the desktop for a Wayland session out of whatever the compositor and the session bus
 * offer. WlBackend::offered probes with a throwaway connection; open then builds a WlDesktop,
 * whose Roles picks one provider each for keys, clipboard, window list and hotkeys in
 * chooseProviders and binds them into one platform::Platform. The constructor then connects what
 * crosses roles: the trigger socket, the loss of the compositor, destroyed windows and the debug
 * output. The "...By" strings record each choice, and missingRoles turns the empty ones into
 * advice for the user.
 */
#include "platform/wayland/wl_desktop.h"

#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/gtk/gtk_controls.h"
#include "platform/gtk/gtk_core.h"
#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_end_requests.h"
#include "platform/gtk/gtk_message_boxes.h"
#include "platform/gtk/gtk_runtime.h"
#include "platform/gtk/gtk_session_notice.h"
#include "platform/gtk/gtk_shell.h"
#include "platform/gtk/gtk_timers.h"
#include "platform/gtk/gtk_timing.h"
#include "platform/wayland/wl_clipboard.h"
#include "platform/wayland/wl_compositor_loss.h"
#include "platform/wayland/wl_connection.h"
#include "platform/wayland/wl_gnome_hotkeys.h"
#include "platform/wayland/wl_gnome_keybinding.h"
#include "platform/wayland/wl_gnome_shell_extension.h"
#include "platform/wayland/wl_gnome_shell_windows.h"
#include "platform/wayland/wl_hotkeys.h"
#include "platform/wayland/wl_kde_fake_input.h"
#include "platform/wayland/wl_kde_hotkeys.h"
#include "platform/wayland/wl_keyboard.h"
#include "platform/wayland/wl_kglobalaccel.h"
#include "platform/wayland/wl_mutter_remote_desktop.h"
#include "platform/wayland/wl_plasma_windows.h"
#include "platform/wayland/wl_session_clipboard.h"
#include "platform/wayland/wl_sink_key_device.h"
#include "platform/wayland/wl_sway_ipc.h"
#include "platform/wayland/wl_toplevels.h"
#include "platform/wayland/wl_trigger.h"
#include "platform/wayland/wl_virtual_keyboard.h"
#include "platform/wayland/wl_windows.h"

namespace wldesk {

using namespace gtkdesk;

namespace {

// A global kwin offers every client: KDE, whether or not the program's entry is in place.
constexpr const char* kKwinGlobal = "org_kde_kwin_server_decoration_manager";

}  // namespace

// Owns everything the desktop runs on. The order of the members matters: core, connection and
// programName come before the members built from them, and destruction in reverse order takes the
// roles down before the providers they refer to.
struct WlDesktop::Roles {
    std::string programName;
    std::string productName;
    GtkCore core;
    WlConnection connection;
    WlSwayIpc ipc;
    // Providers: each role takes the first its compositor offers.
    WlToplevels wlrToplevels{connection};
    WlPlasmaWindows plasmaWindows;
    WlGnomeShellWindows shellWindows{programName};
    WlVirtualKeyboard virtualKeyboard{connection};
    WlKdeFakeInput fakeInput;
    // The fake input and the Mutter session are each wrapped in a WlSinkKeyDevice, so that the
    // keyboard role sees a WlKeyDevice whichever provider is chosen.
    WlSinkKeyDevice fakeInputKeys{fakeInput, connection};
    WlMutterRemoteDesktop mutterSession;
    WlSinkKeyDevice mutterKeys{mutterSession, connection};
    // Roles over them.
    std::unique_ptr<WlWindows> windows;
    std::unique_ptr<WlClipboard> dataControl;
    std::unique_ptr<WlSessionClipboard> sessionClipboard;
    // Points at dataControl or sessionClipboard, which own the object; chooseProviders never
    // leaves it null.
    platform::Clipboard* clipboard = nullptr;
    std::unique_ptr<WlSwayHotkeys> swayHotkeys;
    std::unique_ptr<WlKdeHotkeys> kdeHotkeys;
    std::unique_ptr<WlGnomeHotkeys> gnomeHotkeys;
    // Points at whichever of the three hotkey objects above was kept.
    platform::Hotkeys* hotkeys = nullptr;
    std::unique_ptr<WlKeyboard> keyboard;
    GtkTimers timers{core.registry, core.dispatcher};
    GtkMessageBoxes messageBoxes{core};
    XdgShell shell;
    GtkRuntime runtime;
    EnvDebugOutput debug;
    GtkDialogHost dialogs{core};
    GtkControls controls{core};
    WlTriggerServer trigger;
    EndRequests endRequests{core, runtime};
    // Holds references to the roles, so it can be built only once each of them has been chosen.
    std::unique_ptr<platform::Platform> platform;
    // What each role runs on, for the debug channel; empty where it has no provider.
    std::string clipboardBy, keysBy, windowsBy, hotkeyBy;
    std::string keymapBy;  // where the keymap of keys the compositor reads came from
    // Null when no provider can type keys, although keyboard still exists then; missingRoles
    // relies on the difference.
    WlKeyDevice* keyDevice = nullptr;
    bool kwin = false;          // KDE: the restricted interfaces need the program's desktop entry
    bool gnome = false;         // Mutter's RemoteDesktop service: its window list is an extension away
    std::string mutterRefused;  // why GNOME's remote desktop service refused the session
    int shellMajor = 0;         // the running GNOME Shell's version; 0 for mutter alone
    bool hasTrigger = false;

    explicit Roles(const DesktopOptions& options)
        : programName(g_get_prgname() ? g_get_prgname() : "spell"),
          productName(options.productName),
          runtime(core, options.productName + " - Aspell") {}

    void chooseProviders();
    // The registration a trigger request stands for; false when none is active.
    bool registration(WindowHandle& window, int& id, unsigned& modifiers, int& virtualKey) const {
        // chooseProviders leaves exactly one of the three set, so the first one found is the one
        // in use.
        if (swayHotkeys) return swayHotkeys->firstRegistration(window, id, modifiers, virtualKey);
        if (kdeHotkeys) return kdeHotkeys->registration(window, id, modifiers, virtualKey);
        if (gnomeHotkeys) return gnomeHotkeys->registration(window, id, modifiers, virtualKey);
        return false;
    }
};

namespace {

// Says where a key device's keymap came from and names its layouts; used for the first choice and
// again whenever the keymap changes.
std::string keymapOf(const WlSinkKeyDevice& keys) {
    const std::string layouts = " (" + keys.keymap().layoutNames() + ")";
    return keys.seatKeymap() ? "the seat's keymap" + layouts
                             : "the keymap XKB_DEFAULT_* names, as the seat announced no keyboard" + layouts;
}

}  // namespace

// Tries the providers of each role in order of preference and keeps the first that starts. The
// compositor's own protocols come first, then the GNOME Shell extension and Mutter's session for
// what is still lacking. Hotkeys are chosen apart from these: sway, then KDE, then GNOME. A role
// without a provider still gets an object, so the Platform at the end is complete.
void WlDesktop::Roles::chooseProviders() {
    // The bus may be null here, when there is no session bus; the unref below allows for that.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    const bool mutter = WlMutterRemoteDesktop::offered(bus);
    const bool kdeShortcuts = WlKGlobalAccel::offered(bus);
    gnome = mutter;
    if (mutter) shellMajor = runningShellMajor(bus);
    if (bus) g_object_unref(bus);

    WlToplevelList* list = nullptr;
    WlKeyDevice* keys = nullptr;
    // Without a connection this whole block is passed over, and the GNOME services on the session
    // bus can still fill the roles.
    if (connection.connect()) {
        kwin = connection.has(kKwinGlobal);
        // The virtual keyboard is tried first. Fake input counts only if both the protocol and the
        // key device over it start, and it alone of the two sets keymapBy.
        if (virtualKeyboard.create()) {
            keys = &virtualKeyboard;
            keysBy = "virtual keyboard";
        } else if (fakeInput.start(connection, productName.c_str()) && fakeInputKeys.start()) {
            keys = &fakeInputKeys;
            keysBy = "kwin fake input";
            keymapBy = keymapOf(fakeInputKeys);
        }
        dataControl = std::make_unique<WlClipboard>(core, connection);
        if (dataControl->start()) {
            clipboard = dataControl.get();
            clipboardBy = "data-control";
        }
        if (wlrToplevels.start()) {
            list = &wlrToplevels;
            windowsBy = "foreign-toplevel";
        } else if (plasmaWindows.start(connection)) {
            list = &plasmaWindows;
            windowsBy = "plasma window management";
        }
        connection.attachToMainLoop();
    }
    // GNOME: the window list of the program's own Shell extension, when it is enabled.
    if (!list && shellWindows.start()) {
        list = &shellWindows;
        windowsBy = "GNOME Shell extension";
    }
    // GNOME: keys and clipboard through one session of Mutter's own.
    if ((!keys || !clipboard) && mutter && !mutterSession.start()) mutterRefused = mutterSession.lastError();
    if ((!keys || !clipboard) && mutterSession.started()) {
        // Mutter ends the session when it restarts or leaves: the copy and paste stop there.
        mutterSession.setClosed([this] {
            debug.outputDebugString(mutterSession.lastError() + "\n");
            messageBoxes.messageBox(
                platform::kNoWindow,
                "GNOME closed the remote desktop session that the program types the copy and "
                "paste keys and reads the clipboard through, so nothing more can be checked "
                "in native windows. Start the program again to check again.",
                productName, platform::MessageBoxType::ok);
        });
        // Keys and clipboard are filled separately: a role that already has a provider keeps it,
        // even when the session was started for the other one.
        if (!keys && mutterKeys.start()) {
            keys = &mutterKeys;
            keysBy = "Mutter RemoteDesktop";
            keymapBy = keymapOf(mutterKeys);
        }
        if (!clipboard) {
            sessionClipboard = std::make_unique<WlSessionClipboard>(core, mutterSession);
            clipboard = sessionClipboard.get();
            clipboardBy = "Mutter RemoteDesktop";
        }
    }
    if (!clipboard) {
        // A WlClipboard whose start failed above is used again; one is created here only when the
        // connection itself failed.
        if (!dataControl) dataControl = std::make_unique<WlClipboard>(core, connection);
        clipboard = dataControl.get();  // never started: it holds nothing and hears nothing
    }
    keyDevice = keys;
    // The keyboard needs a device to refer to, so without a provider it gets the virtual keyboard
    // whose create failed or was never called.
    keyboard = std::make_unique<WlKeyboard>(keys ? *keys : static_cast<WlKeyDevice&>(virtualKeyboard));
    // The list may be null here, when no provider gave one.
    windows = std::make_unique<WlWindows>(core, connection, list);

    swayHotkeys = std::make_unique<WlSwayHotkeys>(core, ipc, programName);
    if (ipc.connect() && swayHotkeys->start()) {
        hotkeys = swayHotkeys.get();
        hotkeyBy = "sway IPC";
    } else if (kdeShortcuts) {
        // Dropping the sway object keeps registration and the windowDestroyed hook from asking a
        // role that is not in use.
        swayHotkeys.reset();
        kdeHotkeys = std::make_unique<WlKdeHotkeys>(core, programName, productName);
        hotkeys = kdeHotkeys.get();
        hotkeyBy = "KDE global shortcut";
    } else if (mutter && WlGnomeKeybinding::offered()) {
        swayHotkeys.reset();
        gnomeHotkeys =
            std::make_unique<WlGnomeHotkeys>(core, programName, productName, triggerCommandForSelf());
        hotkeys = gnomeHotkeys.get();
        hotkeyBy = "GNOME custom keybinding";
    } else {
        hotkeys = swayHotkeys.get();  // not started: every registration is unavailable
    }
    platform = std::make_unique<platform::Platform>(
        platform::Platform{*windows, *clipboard, *hotkeys, *keyboard, timers, core.dispatcher, messageBoxes,
                           shell, runtime, debug, dialogs, controls});
}

// Looks only at what is announced, in the registry and on the session bus, and binds none of it.
// The connection closes when the probe returns, so the desktop opened later makes its own.
WlOffer WlOffer::probe() {
    WlOffer offer;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    // With the variable unset libwayland would try a default socket name by itself, so an unset or
    // empty one ends the probe before connecting.
    if (!display || !*display) return offer;
    WlConnection connection;
    if (!connection.connect()) return offer;
    offer.display = true;
    offer.clipboard = connection.has("zwlr_data_control_manager_v1");
    offer.keys = connection.has("zwp_virtual_keyboard_manager_v1");
    offer.toplevels = connection.has("zwlr_foreign_toplevel_manager_v1");
    offer.fakeInput = connection.has(WlKdeFakeInput::kInterface);
    offer.plasmaWindows = connection.has(WlPlasmaWindows::kInterface);
    offer.kwin = connection.has(kKwinGlobal);
    WlSwayIpc ipc;
    offer.swayHotkeys = ipc.connect();
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    offer.kdeShortcuts = WlKGlobalAccel::offered(bus);
    offer.mutterSession = WlMutterRemoteDesktop::offered(bus);
    if (bus) g_object_unref(bus);
    offer.gnomeKeybindings = WlGnomeKeybinding::offered();
    return offer;
}

// The order counts: the icons and the providers come first, then the trigger, whose callback needs
// the hotkey role, then the loss handling, which needs the trigger's path. The callbacks keep a
// reference to Roles, which stays at one address on the heap.
WlDesktop::WlDesktop(const DesktopOptions& options) : m_roles(std::make_unique<Roles>(options)) {
    Roles& r = *m_roles;
    g_set_application_name(options.productName.c_str());
    for (const auto& icon : options.icons) r.core.icons.add(icon.iconId, icon.png, icon.size);
    r.chooseProviders();
    r.hasTrigger = r.trigger.listen(r.programName, [&r] {
        WindowHandle window;
        int id = 0;
        unsigned modifiers = 0;
        int virtualKey = 0;
        // A request is a press of the program's hotkey, whoever delivers it.
        if (!r.registration(window, id, modifiers, virtualKey)) return;
        timingMark("trigger-request");
        // The message has the shape of a hotkey press on Windows: the id in wParam, the modifiers
        // and the key packed together in lParam.
        r.core.dispatcher.postMessage(window, platform::msg::hotkey, static_cast<platform::WParam>(id),
                                      static_cast<platform::LParam>(platform::makeWParam(
                                          modifiers, static_cast<unsigned>(virtualKey))));
    });
    endWithCompositor(r.programName, r.trigger.path());
    // GDK's connection and the program's own can each see the loss first; both end in
    // compositorGone. The source is attached already, but it looks at the handler only when a loss
    // is dispatched, so setting it here is in time.
    r.connection.setLost([] { compositorGone(); });
    // Each role that may remember a window handle is told when the window goes; the roles that
    // were not chosen are null and passed over.
    r.core.windowDestroyed.push_back([&r](WindowHandle w) {
        r.timers.killTimersOf(w);
        if (r.swayHotkeys) r.swayHotkeys->windowDestroyed(w);
        if (r.kdeHotkeys) r.kdeHotkeys->windowDestroyed(w);
        if (r.gnomeHotkeys) r.gnomeHotkeys->windowDestroyed(w);
        if (r.dataControl) r.dataControl->windowDestroyed(w);
        if (r.sessionClipboard) r.sessionClipboard->windowDestroyed(w);
    });
    const auto said = [](const std::string& by, const char* none) {
        return by.empty() ? std::string(none) : by;
    };
    // On sway with every wlroots protocol present this gives "Linux desktop: Wayland
    // (data-control, virtual keyboard, foreign-toplevel, sway IPC)".
    r.debug.outputDebugString("Linux desktop: Wayland (" + said(r.clipboardBy, "no clipboard") + ", " +
                              said(r.keysBy, "no keys") + ", " + said(r.windowsBy, "no window list") + ", " +
                              said(r.hotkeyBy, "no hotkey") + ")\n");
    if (!r.keymapBy.empty()) r.debug.outputDebugString("Keys are read in " + r.keymapBy + "\n");
    // Both devices are hooked, whichever was chosen. The pointer is captured by value because the
    // loop variable is gone by the time a keymap changes.
    for (WlSinkKeyDevice* keys : {&r.fakeInputKeys, &r.mutterKeys})
        keys->setKeymapChanged(
            [&r, keys] { r.debug.outputDebugString("Keys are read in " + keymapOf(*keys) + "\n"); });
}

// Both steps run in the body, before Roles is destroyed, while the connection and the roles still
// exist.
WlDesktop::~WlDesktop() {
    // What the program leaves on the clipboard outlives it (wlroots keeps none).
    if (m_roles->dataControl) m_roles->dataControl->handOver();
    m_roles->dialogs.destroyAll();
}

platform::Platform& WlDesktop::platform() {
    return *m_roles->platform;
}

// Builds one paragraph for each gap, so an empty result means there is nothing to tell. On kwin,
// missing keys and a missing window list share a single paragraph, which is why the general ones
// further down leave kwin out.
std::vector<std::string> WlDesktop::missingRoles() const {
    const Roles& r = *m_roles;
    std::vector<std::string> missing;
    const std::string program = r.programName;
    if (r.kwin && (r.keysBy.empty() || r.windowsBy.empty())) {
        // kwin offers both only to a program whose desktop entry names them, by its path.
        gchar* self = g_file_read_link("/proc/self/exe", nullptr);
        // If the link cannot be read, the bare program name stands in for the path.
        const std::string path = self ? self : program;
        g_free(self);
        missing.push_back(
            "KDE Plasma gives the keys the program types and the window in front only to a program whose "
            "desktop entry names them. The installed program has one. For this copy, save these lines as "
            "~/.local/share/applications/" +
            program + "-here.desktop and start it again:\n[Desktop Entry]\nType=Application\nName=" +
            r.productName + "\nExec=" + path +
            "\nNoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_"
            "management");
    }
    // A refused session explains the gap better than the general clipboard text, so only one of
    // the two is given.
    if (!r.mutterRefused.empty())
        missing.push_back(r.mutterRefused +
                          " Without it the program can neither type keys nor read the clipboard in "
                          "native windows.");
    else if (r.clipboardBy.empty())
        missing.push_back(
            "The compositor offers no clipboard access (wlr data-control, or GNOME's remote desktop "
            "session): nothing can be checked in native Wayland windows. Start the program in an X11 "
            "session to check X11 windows.");
    if (r.keysBy.empty() && !r.kwin)
        missing.push_back(
            "The compositor offers no virtual keyboard: the copy and paste keys cannot be typed "
            "into native Wayland windows.");
    // A device that works can still lack the letters, for example with only a Cyrillic layout. No
    // device at all is already covered above.
    if (const WlKeyDevice* keys = r.keyDevice;
        keys && (!keys->keymap().keyFor(XKB_KEY_c) || !keys->keymap().keyFor(XKB_KEY_v)))
        missing.push_back("The keyboard layout the compositor types with (" + keys->keymap().layoutNames() +
                          ") has no key for C or V in any of its groups: the program cannot type Control+C "
                          "and Control+V into native Wayland windows, so nothing is checked or pasted there. "
                          "Add a layout with Latin letters (English (US), for one) to the keyboard layouts; "
                          "the program types through it from then on.");
    // GNOME gets its own text because there the extension can fill the gap; the commands depend on
    // the Shell version found at the start.
    if (r.windowsBy.empty() && r.gnome)
        missing.push_back(
            "GNOME tells programs no window in front: the checked window is not brought back by the "
            "program. It gets the focus back on its own when the check dialog closes; click it before "
            "the paste if the focus stays here. The program's GNOME Shell extension tells it and brings "
            "the window back; enable it once with\n" +
            enableExtensionCommands(program, r.shellMajor) + "\nand log out and in again.");
    else if (r.windowsBy.empty() && !r.kwin)
        missing.push_back(
            "The compositor offers programs no window list: the checked window is not brought back by "
            "the program. It gets the focus back on its own when the check dialog closes; click it "
            "before the paste if the focus stays here.");
    // No hotkey is the main window's to say, when it registers one (with what to do).
    return missing;
}

namespace {

// Says once per session (the runtime folder lives as long as it) which roles have no
// provider here and what the user can do.
void tellMissingRoles(WlDesktop& desktop, const std::string& productName) {
    // No gaps, no message: the closing line about XWayland is added only to a text that reports
    // something.
    const std::vector<std::string> missing = desktop.missingRoles();
    if (missing.empty()) return;
    std::string text;
    for (const std::string& line : missing) text += line + "\n\n";
    text += "X11 windows are still reached through XWayland when it runs.";
    gtkdesk::tellOncePerSession(desktop.platform(), text, productName);
}

}  // namespace

// Fills whyNot only when it returns false. The reasons go from the most basic to the least: no
// display, then no way to the clipboard, and what remains is put down to the keys.
bool WlBackend::offered(std::string& whyNot) {
    const WlOffer offer = WlOffer::probe();
    if (offer.usable()) return true;
    if (!offer.display)
        whyNot = "no Wayland display";
    else if (!offer.clipboard && !offer.mutterSession)
        whyNot = "the compositor offers no wlr data-control and no GNOME remote desktop session";
    else
        whyNot = "the compositor offers no virtual keyboard, kwin fake input or GNOME remote desktop session";
    return false;
}

// Every role without a provider is told, not refused: the desktop always opens.
std::unique_ptr<gtkdesk::LinuxDesktop> WlBackend::open(const gtkdesk::DesktopOptions& options, std::string&) {
    // The error string stays untouched, since this never refuses; the gaps are told once the
    // desktop exists, because the message is shown through its own platform.
    auto desktop = std::make_unique<WlDesktop>(options);
    tellMissingRoles(*desktop, options.productName);
    return desktop;
}

}  // namespace wldesk
