#!/usr/bin/env bash
# `cmake --install` lays out both programs, their icons and desktop entries; the installed
# program keeps each user's settings in the XDG config folder, not beside itself, and a
# later start reads them from there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin -- cmake
[ -n "${E2E_BUILD:-}" ] || e2e_fail "E2E_BUILD (the build folder) is not set"
prefix="$E2E_TMP/prefix"
cmake --install "$E2E_BUILD" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 || e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
for f in bin/vorlix bin/quendra share/applications/vorlix.desktop share/applications/quendra.desktop \
    share/icons/hicolor/32x32/apps/vorlix.png share/icons/hicolor/16x16/apps/quendra.png; do
    [ -s "$prefix/$f" ] || e2e_fail "the installation lacks $f"
done
# Exec is the absolute path: KDE offers its restricted Wayland interfaces only then.
grep -qx "Exec=$prefix/bin/vorlix" "$prefix/share/applications/vorlix.desktop" || e2e_fail "vorlix.desktop does not start the installed vorlix"
grep -qx 'X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management' \
    "$prefix/share/applications/quendra.desktop" || e2e_fail "quendra.desktop does not name KDE's interfaces"
grep -qx 'Icon=quendra' "$prefix/share/applications/quendra.desktop" || e2e_fail "quendra.desktop names no icon"

E2E_PROG_DIR="$prefix/bin"
e2e_start_program vorlix
help=$(e2e_wait_window '^First time user help\.$' 15) || e2e_fail "no first-run help from the installed program"
e2e_activate "$help" || true
xdotool key Return
main=$(e2e_wait_window '^Vorlix 4\.1$' 10) || e2e_fail "no main window"
e2e_wait_no_window '^First time user help\.$' 5 || e2e_fail "the help stayed"
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key Escape # ends the dialog through Cancel, without the confirmation
e2e_wait_exit "$E2E_PROGRAM_PID" 5 || e2e_fail "Escape did not end the program"

settings="$XDG_CONFIG_HOME/vorlix/vorlix.ini"
[ -s "$settings" ] || e2e_fail "no settings at $settings"
[ ! -e "$prefix/bin/vorlix.ini" ] || e2e_fail "the installed program wrote its settings beside itself"
grep -qx 'FirstTimeRun=0' "$settings" || e2e_fail "the settings do not record the first run: $(cat "$settings")"

# The second start reads them: no first-run help now.
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window on the second start"
# The help is asked for as the window opens; once the window menu has come and gone, it
# would be showing.
e2e_window_menu_roundtrip "$main" Vorlix
xdotool search --onlyvisible --name '^First time user help\.$' >/dev/null 2>&1 &&
    e2e_fail "the second start showed the first-run help: its settings were not read"
e2e_log "PASS"
