#!/usr/bin/env bash
# A second start: any top-level window titled "Vorlix 4.1" (case ignored) stops it, and
# that window is restored and brought forward. Both editions run side by side; the second
# to start cannot have the same hotkey and says so. During and after a check, whose title
# says so instead, a second start still finds the running one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix quendra -- xterm import mousepad dbus-run-session

# Another program's window with the title in other case, minimized.
e2e_spawn xterm -T "vORLIX 4.1" -e sleep 600
xterm_pid=$E2E_LAST_PID
other=$(e2e_wait_window '^vORLIX 4\.1$' 15) || e2e_fail "the xterm did not open"
xdotool windowminimize "$other"
minimized() { xprop -id "$1" _NET_WM_STATE | grep -q HIDDEN; }
e2e_wait_until 5 minimized "$other" || e2e_fail "the xterm did not minimize"
settings_before=$(stat -c '%.9Y %s' "$E2E_PROG_DIR/vorlix.ini")
e2e_start_program vorlix
e2e_wait_exit "$E2E_PROGRAM_PID" 5 || e2e_fail "vorlix kept running beside a window titled 'vORLIX 4.1'"
e2e_wait_active "$other" 5 || e2e_fail "the window titled 'vORLIX 4.1' was not brought forward"
[ "$(stat -c '%.9Y %s' "$E2E_PROG_DIR/vorlix.ini")" = "$settings_before" ] ||
    e2e_fail "the stopped start wrote the settings file"
kill -TERM -- "-$xterm_pid"
e2e_wait_no_window '^vORLIX 4\.1$' 5 || e2e_fail "the xterm did not go"

# The first real instance, minimized; a second start restores it and ends.
e2e_start_program vorlix
first=$E2E_PROGRAM_PID
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
xdotool windowminimize "$main"
e2e_wait_until 5 minimized "$main" || e2e_fail "the main window did not minimize"
e2e_start_program vorlix
second=$E2E_PROGRAM_PID
e2e_wait_exit "$second" 5 || e2e_fail "the second start kept running"
e2e_wait_active "$main" 5 || e2e_fail "the second start did not bring the first window forward"
xprop -id "$main" _NET_WM_STATE | grep -q HIDDEN && e2e_fail "the first window is still minimized"
[ "$(xdotool search --onlyvisible --name '^Vorlix 4\.1$' | wc -l)" = 1 ] || e2e_fail "more than one main window"
kill -0 "$first" 2>/dev/null || e2e_fail "the first instance ended"

# A check in hand: the main window reads "Checking Spelling", then "Checking Finished".
e2e_start_editor "Ths is a tset."
e2e_editor_select_all
xdotool key super+z
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "no check dialog"
e2e_wait_title "$main" "Checking Spelling" 5 || e2e_fail "the title does not say the check runs"
e2e_start_program vorlix
e2e_wait_exit "$E2E_PROGRAM_PID" 5 || e2e_fail "a second start during the check kept running"
e2e_activate "$dialog" || true
xdotool key Escape
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the cancelled check did not finish"
e2e_start_program vorlix
e2e_wait_exit "$E2E_PROGRAM_PID" 5 || e2e_fail "a second start just after the check kept running"
e2e_wait_active "$main" 5 || e2e_fail "the second start did not bring the first window forward after the check"
kill -0 "$first" 2>/dev/null || e2e_fail "the first instance ended"

# The free edition runs beside it, but Super+Z is taken.
e2e_start_program quendra
box=$(e2e_wait_window '^Quendra$' 15) || e2e_fail "no message box from the free edition"
e2e_screenshot "$E2E_ARTIFACTS/hotkey-taken.png"
e2e_activate "$box" || true
xdotool key Return
e2e_wait_no_window '^Quendra$' 5 || e2e_fail "the message box did not close"
e2e_wait_window '^Quendra 4\.2$' 10 >/dev/null || e2e_fail "the free edition's main window did not open"
e2e_log "PASS"
