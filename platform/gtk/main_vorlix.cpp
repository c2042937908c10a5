// The Linux Vorlix program: the full edition on the Linux desktop the session offers.
#include "editions/run_vorlix.h"
#include "platform/gtk/edition_icons.h"
#include "platform/gtk/linux_desktop.h"
#include "platform/wayland/wl_clipboard_keeper.h"
#include "platform/wayland/wl_desktop.h"
#include "platform/wayland/wl_trigger.h"

int main(int argc, char** argv) {
    // The keeper of the clipboard's text after a run ended (Wayland).
    if (wldesk::wantsClipboardKeeper(argc, argv)) return wldesk::runClipboardKeeper();
    // A second start with --check asks the running instance for a check and ends.
    if (wldesk::wantsTrigger(argc, argv)) return wldesk::sendTrigger("vorlix");
    wldesk::WlBackend wayland;
    gtkdesk::LinuxBackend* const candidates[] = {&wayland};
    const auto desktop =
        gtkdesk::openLinuxDesktop(argc, argv, "vorlix", {"Vorlix", gtkdesk::vorlixIcons()}, candidates);
    if (!desktop) return 1;
    // Text on this desktop is UTF-8. The distribution's Aspell keeps its dictionaries in the
    // system, so the program folder is the prefix only when it carries Aspell's data itself.
    const checker_dialog::SpellerOptions speller{
        .encoding = "utf-8", .prefixOnlyWithData = true, .library = checker_dialog::linkedAspellLibrary()};
    return editions::runVorlix(desktop->platform(), speller);
}
