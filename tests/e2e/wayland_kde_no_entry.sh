#!/usr/bin/env bash
# On headless kwin, a copy of the program without a desktop entry (as run from a build
# folder): kwin gives it no fake input and no window list, so it says once, in a message
# box, which lines to save where (its own path in Exec), and still starts.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_setup
wl_start_kwin
wl_install_program vorlix
rm "$WL_DIR/home/.local/share/applications/vorlix.desktop"

wl_start_program vorlix
wl_kde_wait_window "Vorlix" 20 || e2e_fail "no message box titled 'Vorlix': $(wl_kde_titles | tr '\n' '|')"
trace="$WL_DIR/vorlix-trace.log"
grep -qF 'Linux desktop: Wayland (data-control, no keys, no window list, KDE global shortcut)' "$trace" ||
    e2e_fail "the roles are not those of a program without its entry: $(grep 'Linux desktop' "$trace" || true)"
for line in "~/.local/share/applications/vorlix-here.desktop" "Exec=$E2E_PROG_DIR/vorlix" \
    "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management"; do
    grep -qF -- "$line" "$trace" || e2e_fail "the message does not say '$line'"
done
wl_kde_activate "Vorlix" || e2e_fail "the message box could not be brought to the front"
wl_keys kde return
wl_kde_wait_window "Vorlix 4.1" 15 || e2e_fail "the program did not go on to its main window"
wl_kde_no_window "Vorlix" || e2e_fail "the message box stayed"
e2e_log "PASS"
