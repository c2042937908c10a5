#include "platform/wayland/wl_gnome_keybinding.h"

#include <gio/gio.h>

#include <vector>

#include "platform/wayland/wl_gnome_accelerator.h"

namespace wldesk {

namespace {

constexpr const char* kListSchema = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kListKey = "custom-keybindings";
constexpr const char* kBindingSchema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr const char* kBasePath = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

bool haveSchema(const char* id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
    if (!schema) return false;
    g_settings_schema_unref(schema);
    return true;
}

std::vector<std::string> readList(GSettings* list) {
    std::vector<std::string> out;
    gchar** paths = g_settings_get_strv(list, kListKey);
    for (gchar** p = paths; p && *p; ++p) out.emplace_back(*p);
    g_strfreev(paths);
    return out;
}

void writeList(GSettings* list, const std::vector<std::string>& paths) {
    std::vector<const gchar*> raw;
    for (const auto& p : paths) raw.push_back(p.c_str());
    raw.push_back(nullptr);
    g_settings_set_strv(list, kListKey, raw.data());
}

std::string bindingOf(const std::string& path) {
    GSettings* s = g_settings_new_with_path(kBindingSchema, path.c_str());
    gchar* binding = g_settings_get_string(s, "binding");
    std::string out = binding ? binding : "";
    g_free(binding);
    g_object_unref(s);
    return out;
}

}  // namespace

WlGnomeKeybinding::WlGnomeKeybinding(std::string id, std::string name, std::string command)
    : m_id(std::move(id)),
      m_name(std::move(name)),
      m_command(std::move(command)),
      m_path(kBasePath + m_id + "/") {}

WlGnomeKeybinding::~WlGnomeKeybinding() = default;

bool WlGnomeKeybinding::offered() {
    return haveSchema(kListSchema) && haveSchema(kBindingSchema);
}

WlGnomeKeybinding::Result WlGnomeKeybinding::bind(unsigned modifiers, int virtualKey) {
    if (!offered()) return Result::unavailable;
    const std::string accelerator = gnomeAccelerator(modifiers, virtualKey);
    if (accelerator.empty()) return Result::taken;
    GSettings* list = g_settings_new(kListSchema);
    const std::vector<std::string> paths = readList(list);
    for (const auto& other : paths) {
        if (other == m_path) continue;
        if (sameAccelerator(bindingOf(other), accelerator)) {
            g_object_unref(list);
            return Result::taken;
        }
    }
    GSettings* ours = g_settings_new_with_path(kBindingSchema, m_path.c_str());
    g_settings_set_string(ours, "name", m_name.c_str());
    g_settings_set_string(ours, "command", m_command.c_str());
    g_settings_set_string(ours, "binding", accelerator.c_str());
    writeList(list, withBindingPath(paths, m_path));
    // Written through before returning: the settings daemon reads them from dconf.
    g_settings_sync();
    g_object_unref(ours);
    g_object_unref(list);
    m_bound = true;
    return Result::registered;
}

void WlGnomeKeybinding::unbind() {
    if (!m_bound) return;
    m_bound = false;
    GSettings* list = g_settings_new(kListSchema);
    writeList(list, withoutBindingPath(readList(list), m_path));
    GSettings* ours = g_settings_new_with_path(kBindingSchema, m_path.c_str());
    for (const char* key : {"name", "command", "binding"}) g_settings_reset(ours, key);
    g_settings_sync();
    g_object_unref(ours);
    g_object_unref(list);
}

}  // namespace wldesk
