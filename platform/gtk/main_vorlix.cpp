// The Linux Vorlix program: the full edition on the X11 desktop.
#include "editions/run_vorlix.h"
#include "platform/gtk/edition_icons.h"
#include "platform/gtk/gtk_desktop.h"

int main(int argc, char** argv) {
    if (!gtkdesk::GtkDesktop::initialize(argc, argv, "vorlix")) return 1;
    gtkdesk::GtkDesktop desktop({"Vorlix", gtkdesk::vorlixIcons()});
    // Text on this desktop is UTF-8. The distribution's Aspell keeps its dictionaries in the
    // system, so the program folder is the prefix only when it carries Aspell's data itself.
    const checker_dialog::SpellerOptions speller{
        .encoding = "utf-8", .prefixOnlyWithData = true, .library = checker_dialog::linkedAspellLibrary()};
    return editions::runVorlix(desktop.platform(), speller);
}
