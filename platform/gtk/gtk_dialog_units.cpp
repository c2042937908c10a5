#include "platform/gtk/gtk_dialog_units.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>

namespace gtkdesk {

std::string fontFamiliesFor(const std::string& face) {
    // Fontconfig picks the closest installed face for a Windows name like "MS Sans Serif";
    // the generic family keeps the result a sans face on every desktop.
    return face.empty() ? std::string("Sans") : face + ",Sans";
}

std::string fontCssRule(const std::string& selector, const std::string& face, double points) {
    std::string families;
    const std::string list = fontFamiliesFor(face);
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (!families.empty()) families += ", ";
        families += "\"" + list.substr(start, comma - start) + "\"";
        start = comma + 1;
    }
    // to_chars never looks at the locale; printf and to_string follow LC_NUMERIC, which
    // gtk_init sets from the user's environment.
    char number[32];
    const auto end = std::to_chars(number, number + sizeof number, points).ptr;
    return selector + " { font-family: " + families + "; font-size: " + std::string(number, end) + "pt; }";
}

DialogUnits dialogUnitsFor(const std::string& face, int points) {
    DialogUnits units;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return units;
    PangoContext* context = gdk_pango_context_get_for_screen(screen);
    PangoFontDescription* desc = pango_font_description_from_string(fontFamiliesFor(face).c_str());
    pango_font_description_set_size(desc, (points > 0 ? points : 8) * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, desc);
    // Windows: the average width of the 52 letters, rounded, and the font's cell height.
    pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // The line's height stands for tmHeight: the context's metrics would cover every
    // fallback font of the family list, and some reach far above the letters.
    if (width > 0) units.baseX = (width / 26 + 1) / 2;
    if (height > 0) units.baseY = height;
    PangoFontMetrics* metrics = pango_context_get_metrics(context, desc, nullptr);
    // GtkLabel counts a character as the wider of the two averages.
    const int approx = std::max(pango_font_metrics_get_approximate_char_width(metrics),
                                pango_font_metrics_get_approximate_digit_width(metrics));
    pango_font_metrics_unref(metrics);
    if (approx > 0) units.approxCharWidth = static_cast<double>(approx) / PANGO_SCALE;
    g_object_unref(layout);
    pango_font_description_free(desc);
    g_object_unref(context);
    return units;
}

}  // namespace gtkdesk
