// The Linux Quendra program: the free edition on the Linux desktop the session offers.
#include "editions/run_quendra.h"
#include "platform/gtk/edition_icons.h"
#include "platform/gtk/linux_desktop.h"
#include "platform/wayland/wl_clipboard_keeper.h"
#include "platform/wayland/wl_desktop.h"
#include "platform/wayland/wl_trigger.h"

int main(int argc, char** argv) {
    // The keeper of the clipboard's text after a run ended (Wayland).
    if (wldesk::wantsClipboardKeeper(argc, argv)) return wldesk::runClipboardKeeper();
    // A second start with --check asks the running instance for a check and ends.
    if (wldesk::wantsTrigger(argc, argv)) return wldesk::sendTrigger("quendra");
    wldesk::WlBackend wayland;
    gtkdesk::LinuxBackend* const candidates[] = {&wayland};
    const auto desktop =
        gtkdesk::openLinuxDesktop(argc, argv, "quendra", {"Quendra", gtkdesk::quendraIcons()}, candidates);
    if (!desktop) return 1;
    // The distribution's aspell, unless the program folder carries one of its own.
    return editions::runQuendra(desktop->platform(), checker_external::CheckerConfig::debian());
}
