// Buttons pressed from the keyboard (mnemonic, Enter, Space) act at once, as a click does.
// GTK would first show the pressed look for a quarter of a second and only then report the
// click, so every keyboard command of a dialog waited that long.
#pragma once

namespace gtkdesk {

// Once per process, before the first dialog; affects every GtkButton and its subclasses.
void activateButtonsAtOnce();

}  // namespace gtkdesk
