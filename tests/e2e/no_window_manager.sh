#!/usr/bin/env bash
# Without a window manager there is no EWMH active window: the foreground window is the one
# with the input focus, and bringing one forward maps, raises and focuses it directly. A
# whole check with the dialog works the same.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin --no-wm vorlix -- mousepad import aspell dbus-run-session

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    e2e_wait_until 5 has_focus "$1" || e2e_fail "window $1 did not take the focus"
}
E2E_FILE="$E2E_TMP/plain.txt"
printf '%s' "Ths text has misteaks." >"$E2E_FILE"
e2e_spawn dbus-run-session -- mousepad --disable-server "$E2E_FILE"
E2E_EDITOR=$(e2e_wait_window 'plain\.txt' 20) || e2e_fail "mousepad did not open"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"

focus "$E2E_EDITOR"
before=$(e2e_primary_stamp)
xdotool key --clearmodifiers ctrl+a
e2e_wait_until 5 e2e_primary_changed "$before" || e2e_fail "the editor did not select its text"
xdotool key super+z
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "the check dialog did not appear without a window manager"
has_focus "$dialog" || focus "$dialog"
e2e_screenshot "$E2E_ARTIFACTS/check-dialog-no-wm.png"
i=$(e2e_suggestion_index Ths This)
e2e_choose_suggestion "$i" 1
i=$(e2e_suggestion_index misteaks mistakes)
e2e_choose_suggestion "$i" 0
e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the check dialog stayed open"
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the cycle did not finish"
# The program gave the editor the focus back for the paste.
[ "$(xdotool getwindowfocus)" = "$E2E_EDITOR" ] || e2e_fail "the editor does not have the focus after the paste"
xdotool key --clearmodifiers ctrl+s
saved() { grep -q "This text has mistakes." "$E2E_FILE"; }
e2e_wait_until 5 saved || true
text=$(cat "$E2E_FILE")
[ "$text" = "This text has mistakes." ] || e2e_fail "editor holds '$text'"
e2e_log "PASS"
