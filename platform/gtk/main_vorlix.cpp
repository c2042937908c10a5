// The Linux Vorlix program: the full edition on the X11 desktop.
#include "editions/run_edition.h"
#include "platform/gtk/edition_icons.h"
#include "platform/gtk/gtk_desktop.h"

int main(int argc, char** argv) {
    if (!gtkdesk::GtkDesktop::initialize(argc, argv, "vorlix")) return 1;
    gtkdesk::GtkDesktop desktop({"Vorlix", gtkdesk::vorlixIcons()});
    return editions::runVorlix(desktop.platform());
}
