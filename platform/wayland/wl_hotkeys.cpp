/*
 * Keeps a list of hotkeys, binds each in sway to a command that does nothing but carry a tag, and
 * turns sway's binding events back into hotkey messages. registerHotKey() builds the combination
 * and the tag and adds the entry; bindingRan(), fed by the subscription made in start(), finds the
 * entry by its tag and posts to its window. An entry stays listed even when sway refused it or is
 * not connected, so firstRegistration() can still offer it. Entries leave through release(), which
 * unbinds by combination.
 */
#include "platform/wayland/wl_hotkeys.h"

#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/gtk/gtk_timing.h"
#include "platform/gtk/vk_keysym.h"

namespace wldesk {

WlSwayHotkeys::~WlSwayHotkeys() {
    for (const Registration& r : m_registrations) release(r);
}

bool WlSwayHotkeys::start() {
    return m_ipc.subscribeBindings([this](const std::string& payload) { bindingRan(payload); });
}

// Modifiers go in a fixed order before the keysym's name: win and alt with a key named F9 give
// "Mod4+Mod1+F9". Only the low byte of the virtual key counts.
std::string WlSwayHotkeys::comboFor(unsigned modifiers, int virtualKey) {
    const auto keysym = static_cast<xkb_keysym_t>(gtkdesk::keysymForVirtualKey(virtualKey & 0xFF));
    char name[64];
    if (!keysym || xkb_keysym_get_name(keysym, name, sizeof name) <= 0) return {};
    std::string combo;
    if (modifiers & platform::mod::win) combo += "Mod4+";
    if (modifiers & platform::mod::control) combo += "Control+";
    if (modifiers & platform::mod::alt) combo += "Mod1+";
    if (modifiers & platform::mod::shift) combo += "Shift+";
    return combo + name;
}

platform::HotkeyRegistration WlSwayHotkeys::registerHotKey(WindowHandle window, int id, unsigned modifiers,
                                                           int virtualKey) {
    using platform::HotkeyRegistration;
    // Window and id together identify a registration. A second one for the same pair is turned
    // down, so changing a key means unregistering the old one first.
    const auto same = [&](const Registration& r) { return r.window == window && r.id == id; };
    if (std::any_of(m_registrations.begin(), m_registrations.end(), same)) return HotkeyRegistration::taken;
    Registration r{window, id, modifiers, virtualKey, comboFor(modifiers, virtualKey), {}};
    if (r.combo.empty()) return HotkeyRegistration::taken;
    // The tag names this process and registration, so two programs' bindings never mix.
    r.tag = m_programName + "-hotkey-" + std::to_string(getpid()) + "-" + std::to_string(id);
    // Without sway the registration is still kept: the trigger command presses it.
    if (!m_ipc.connected()) {
        m_registrations.push_back(std::move(r));
        return HotkeyRegistration::unavailable;
    }
    // sway takes any combination over another binding: a refusal, or a sway gone, leaves no
    // hotkey here, while the trigger command still presses the registration.
    const bool bound = m_ipc.runCommand("bindsym --no-warn " + r.combo + " nop " + r.tag);
    m_registrations.push_back(std::move(r));
    return bound ? HotkeyRegistration::registered : HotkeyRegistration::unavailable;
}

void WlSwayHotkeys::release(const Registration& r) {
    if (m_ipc.connected()) m_ipc.runCommand("unbindsym " + r.combo);
}

bool WlSwayHotkeys::unregisterHotKey(WindowHandle window, int id) {
    const auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                                 [&](const Registration& r) { return r.window == window && r.id == id; });
    if (it == m_registrations.end()) return false;
    release(*it);
    m_registrations.erase(it);
    return true;
}

// Drops presses that are queued but not yet handled, while the registrations stay. The ids come
// from the list, so this has to run before unregisterHotKey() removes them.
void WlSwayHotkeys::discardPendingPresses(WindowHandle window) {
    for (const Registration& r : m_registrations)
        if (r.window == window)
            m_core.dispatcher.dropMessage(window, platform::msg::hotkey, static_cast<platform::WParam>(r.id));
}

void WlSwayHotkeys::windowDestroyed(WindowHandle window) {
    // The predicate also unbinds; erase_if applies it once to each entry, so no entry is released
    // twice.
    std::erase_if(m_registrations, [&](const Registration& r) {
        if (r.window != window) return false;
        release(r);
        return true;
    });
}

bool WlSwayHotkeys::firstRegistration(WindowHandle& window, int& id, unsigned& modifiers,
                                      int& virtualKey) const {
    // With nothing registered the four outputs keep the caller's values.
    if (m_registrations.empty()) return false;
    const Registration& r = m_registrations.front();
    window = r.window;
    id = r.id;
    modifiers = r.modifiers;
    virtualKey = r.virtualKey;
    return true;
}

void WlSwayHotkeys::bindingRan(const std::string& payload) {
    // The closing quote makes the tag match whole: a tag ending in "-1" is not found in a payload
    // where it reads "-12", since a 2 stands where the quote must be. The first match ends the
    // search, so one event posts at most one message.
    for (const Registration& r : m_registrations) {
        // The payload names the binding's command: "nop TAG", the tag ending in a quote.
        if (payload.find("nop " + r.tag + "\"") == std::string::npos) continue;
        gtkdesk::timingMark("hotkey-press");
        m_core.dispatcher.postMessage(r.window, platform::msg::hotkey, static_cast<platform::WParam>(r.id),
                                      static_cast<platform::LParam>(platform::makeWParam(
                                          r.modifiers, static_cast<unsigned>(r.virtualKey))));
        return;
    }
}

}  // namespace wldesk
