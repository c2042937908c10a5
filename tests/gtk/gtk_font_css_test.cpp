// The style sheet rules that give controls their template font: under a locale with a
// decimal comma the size must still be a number CSS reads, or GTK drops the whole rule.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <clocale>
#include <string>

#include "platform/gtk/gtk_dialog_units.h"

namespace {

class GermanNumbers {
public:
    GermanNumbers() : m_saved(std::setlocale(LC_ALL, nullptr)) {
        ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanNumbers() { std::setlocale(LC_ALL, m_saved.c_str()); }
    bool ok = false;

private:
    std::string m_saved;
};

TEST(GtkFontCss, SizesAreWrittenWithAPointUnderADecimalCommaLocale) {
    GermanNumbers german;
    ASSERT_TRUE(german.ok) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
    const struct {
        double points;
        const char* size;
    } cases[] = {{10.0, "font-size: 10pt;"}, {1.2, "font-size: 1.2pt;"}, {8.5, "font-size: 8.5pt;"}};
    for (const auto& c : cases) {
        const std::string css = gtkdesk::fontCssRule(".x, .x *", "MS Sans Serif", c.points);
        EXPECT_EQ(css, std::string(".x, .x * { font-family: \"MS Sans Serif\", \"Sans\"; ") + c.size + " }");
        GtkCssProvider* provider = gtk_css_provider_new();
        GError* error = nullptr;
        EXPECT_TRUE(gtk_css_provider_load_from_data(provider, css.c_str(), -1, &error)) << css;
        EXPECT_EQ(error, nullptr) << (error ? error->message : "");
        if (error) g_error_free(error);
        g_object_unref(provider);
    }
}

}  // namespace
