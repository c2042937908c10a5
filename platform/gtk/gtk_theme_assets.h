// GTK's built-in themes draw the marks of check boxes and radio buttons from SVG images
// first: the first one shown loads the SVG loader and, through it, libxml2 and ICU, a
// third more resident memory for an idle main window. The same themes ship the marks as
// PNG images too; these take their place.
#pragma once

namespace gtkdesk {

// Once GTK is initialised; does nothing under a theme that is not one of GTK's own.
void drawMarksWithoutSvg();

}  // namespace gtkdesk
