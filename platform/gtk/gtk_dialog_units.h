// Dialog units to pixels, from the template font's real metrics as Windows derives them.
#pragma once

#include <string>

namespace gtkdesk {

struct DialogUnits {
    int baseX = 6;                 // average character width in pixels
    int baseY = 13;                // character height in pixels
    double approxCharWidth = 6.0;  // what GTK sizes labels by (pixels)

    int x(int units) const { return muldiv(units, baseX, 4); }
    int y(int units) const { return muldiv(units, baseY, 8); }

private:
    static int muldiv(int a, int b, int c) { return (a * b + (a >= 0 ? c / 2 : -c / 2)) / c; }
};

// The Pango family list for a template font: the face as named, then the desktop's sans.
std::string fontFamiliesFor(const std::string& face);
// A style sheet rule giving `selector` the template font: its families, each quoted, and its
// size in points. The number is written the same under every locale (CSS takes no decimal comma).
std::string fontCssRule(const std::string& selector, const std::string& face, double points);
// Measures the font; the Windows defaults for MS Sans Serif 8 when it cannot.
DialogUnits dialogUnitsFor(const std::string& face, int points);

}  // namespace gtkdesk
