#!/usr/bin/env bash
# Without a window manager there is no EWMH active window: the foreground window is the one
# with the input focus, and bringing one forward maps, raises and focuses it directly. A
# whole check with the dialog works the same.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin --no-wm vorlix -- mousepad import aspell dbus-run-session

focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; sleep 0.2; }
E2E_FILE="$E2E_TMP/plain.txt"
printf '%s' "Ths text has misteaks." >"$E2E_FILE"
e2e_spawn dbus-run-session -- mousepad --disable-server "$E2E_FILE"
E2E_EDITOR=$(e2e_wait_window 'plain\.txt' 20) || e2e_fail "mousepad did not open"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
sleep 0.3

focus "$E2E_EDITOR"
xdotool key --clearmodifiers ctrl+a
sleep 0.2
xdotool key super+z
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "the check dialog did not appear without a window manager"
[ "$(xdotool getwindowfocus)" = "$dialog" ] || focus "$dialog"
sleep 0.3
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
for i in $(seq 1 100); do grep -q "This text has mistakes." "$E2E_FILE" && break; sleep 0.05; done
text=$(cat "$E2E_FILE")
[ "$text" = "This text has mistakes." ] || e2e_fail "editor holds '$text'"
e2e_log "PASS"
