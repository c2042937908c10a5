/*
 * Builds a small style sheet from the current theme's name and installs it for the whole default
 * screen, so widgets need no change of their own.
 */
#include "platform/gtk/gtk_theme_assets.h"

#include <gtk/gtk.h>

#include <string>

namespace gtkdesk {

void drawMarksWithoutSvg() {
    static bool done = false;
    if (done) return;
    // Set before the theme is looked at: the first call decides for the process, and a later theme
    // change is not followed.
    done = true;
    gchar* theme = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &theme, nullptr);
    const std::string name = theme ? theme : "";
    g_free(theme);
    if (name != "Adwaita" && name != "HighContrast") return;
    const std::string assets = "resource:///org/gtk/libgtk/theme/" + name + "/assets/";
    auto mark = [&](const char* selector, const char* image) {
        // Under Adwaita, check:checked gets .../theme/Adwaita/assets/check-symbolic.symbolic.png.
        return std::string(selector) + " { -gtk-icon-source: -gtk-recolor(url(\"" + assets + image +
               ".symbolic.png\")); }\n";
    };
    const std::string css =
        mark("check:checked", "check-symbolic") + mark("check:indeterminate", "dash-symbolic") +
        mark("radio:checked", "bullet-symbolic") + mark("radio:indeterminate", "dash-symbolic");
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    // Above the theme (GTK adds it above THEME), below the user's own style sheet.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen keeps its own reference, so the style sheet outlives this one.
    g_object_unref(provider);
}

}  // namespace gtkdesk
