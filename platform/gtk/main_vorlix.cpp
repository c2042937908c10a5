// The Linux Vorlix program: the full edition on the Linux desktop the session offers.
#include "editions/run_vorlix.h"
#include "platform/gtk/edition_icons.h"
#include "platform/gtk/linux_desktop.h"

int main(int argc, char** argv) {
    const auto desktop = gtkdesk::openLinuxDesktop(argc, argv, "vorlix", {"Vorlix", gtkdesk::vorlixIcons()});
    if (!desktop) return 1;
    // Text on this desktop is UTF-8. The distribution's Aspell keeps its dictionaries in the
    // system, so the program folder is the prefix only when it carries Aspell's data itself.
    const checker_dialog::SpellerOptions speller{
        .encoding = "utf-8", .prefixOnlyWithData = true, .library = checker_dialog::linkedAspellLibrary()};
    return editions::runVorlix(desktop->platform(), speller);
}
