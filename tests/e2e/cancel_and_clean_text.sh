#!/usr/bin/env bash
# The full edition: Cancel in the check dialog leaves the editor's text as it was, and a
# text without misspellings is pasted back unchanged without any dialog.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- mousepad xset xprop import aspell dbus-run-session

original="Ths text has misteaks that stay."
e2e_start_editor "$original"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"

# Cancel after a change: nothing is pasted.
e2e_editor_select_all
xdotool key super+z
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "the check dialog did not appear"
e2e_activate "$dialog" || true
e2e_choose_suggestion 0 1
xdotool key Escape
e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "Escape did not end the check dialog"
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the cycle did not finish after Cancel"
text=$(e2e_editor_text)
[ "$text" = "$original" ] || e2e_fail "after Cancel the editor holds '$text'"

# The Cancel button does the same.
e2e_wait_title "$main" "Vorlix 4.1" 10 || e2e_fail "title did not come back"
e2e_editor_select_all
xdotool key super+z
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "the check dialog did not appear again"
e2e_activate "$dialog" || true
# A change first, then the Cancel button: from the list, Shift+Tab passes the word field,
# the Single Click box and the text view (the tab order wraps round).
e2e_choose_suggestion 0 1
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab space
e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the Cancel button did not end the check dialog"
text=$(e2e_editor_text)
[ "$text" = "$original" ] || e2e_fail "after the Cancel button the editor holds '$text'"

# A clean text, this time with Num Lock and Caps Lock on (a grab must cover every lock
# state): no dialog at any moment, the same text back.
e2e_wait_title "$main" "Vorlix 4.1" 10 || e2e_fail "title did not come back"
clean="This sentence has no misspellings at all."
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 "$clean"
e2e_editor_select_all
xdotool key Num_Lock Caps_Lock
locks_on() { xset q | grep -q 'Caps Lock: *on .*Num Lock: *on'; }
e2e_wait_until 5 locks_on || e2e_fail "the lock keys did not turn on: $(xset q | grep Lock)"
# Every change of the active window meanwhile: the main window is never brought forward for
# a text that needs no dialog (the editor keeps the focus throughout).
active_log="$E2E_TMP/active-windows"
e2e_spawn sh -c "exec xprop -root -spy _NET_ACTIVE_WINDOW >'$active_log'"
spy=$E2E_LAST_PID
e2e_wait_until 5 test -s "$active_log" || e2e_fail "xprop did not report the active window"
xdotool key super+z
seen=0
for i in $(seq 1 60); do
    xdotool search --name '^Spell Check$' >/dev/null 2>&1 && seen=1
    [ "$(e2e_window_title "$main")" = "Checking Finished" ] && break
    sleep 0.05
done
[ "$seen" = 0 ] || e2e_fail "a check dialog appeared for a text without misspellings"
e2e_wait_title "$main" "Checking Finished" 5 || e2e_fail "the clean text's cycle did not finish"
kill "$spy"
if grep -qi "$(printf '0x%x' "$main")\b" "$active_log"; then
    e2e_fail "the main window was made active during a clean check: $(tr '\n' ' ' <"$active_log")"
fi
xdotool key Num_Lock Caps_Lock
text=$(e2e_editor_text)
[ "$text" = "$clean" ] || e2e_fail "the clean text came back as '$text'"
e2e_log "PASS"
