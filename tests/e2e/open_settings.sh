#!/usr/bin/env bash
# "Advanced configuration options" opens the settings file with the desktop's default
# program (xdg-open; on this desktop the text editor).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin quendra -- mousepad xdg-open
e2e_start_program quendra
main=$(e2e_wait_window '^Quendra 4\.2$' 15) || e2e_fail "no main window"
e2e_activate "$main" || e2e_fail "the main window could not be activated"
# The hotkey field is outside the tab order: Shift+Tab from it reaches the last tab stop,
# the Advanced button.
xdotool key shift+Tab space
editor=$(e2e_wait_window 'quendra\.ini' 20) || e2e_fail "the settings file did not open in an editor"
e2e_log "opened: $(e2e_window_title "$editor")"
e2e_log "PASS"
