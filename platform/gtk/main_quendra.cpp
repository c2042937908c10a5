// The Linux Quendra program: the free edition on the X11 desktop.
#include "editions/run_quendra.h"
#include "platform/gtk/edition_icons.h"
#include "platform/gtk/gtk_desktop.h"

int main(int argc, char** argv) {
    if (!gtkdesk::GtkDesktop::initialize(argc, argv, "quendra")) return 1;
    gtkdesk::GtkDesktop desktop({"Quendra", gtkdesk::quendraIcons()});
    // The distribution's aspell, unless the program folder carries one of its own.
    return editions::runQuendra(desktop.platform(), checker_external::CheckerConfig::debian());
}
