#!/usr/bin/env bash
# The hotkey and the trigger command on headless sway: `vorlix --check` from the session's
# user checks the window in front (a peer of another user is refused); the hotkey changed
# in the main window moves sway's binding (the old one is gone, the new one checks); a
# second start without --check brings the running one forward and ends; at exit the
# binding and the trigger socket are gone.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wl_begin vorlix -- gedit aspell

original="Ths line has a misteak."
wl_start_editor "$original"
wl_start_program vorlix
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window titled 'Vorlix 4.1'"
socket="$XDG_RUNTIME_DIR/vorlix-$WAYLAND_DISPLAY.sock"
e2e_wait_until 10 test -S "$socket" || e2e_fail "the trigger socket $socket is not there"
[ "$(stat -c %a "$socket")" = 600 ] || e2e_fail "the trigger socket has mode $(stat -c %a "$socket"), not 600"

# Another user's request is refused before anything happens.
if [ "$(id -u)" = 0 ]; then
    "$E2E_PROG_DIR/vorlix" --check 2>"$E2E_TMP/refused.err" && e2e_fail "a request of another user was taken"
    grep -q "did not take the request" "$E2E_TMP/refused.err" || e2e_fail "no refusal said: $(cat "$E2E_TMP/refused.err")"
fi

# The trigger command checks the window in front, as a compositor's key binding runs it.
wl_editor_select_all "$original"
wl_as "$E2E_PROG_DIR/vorlix" --check || e2e_fail "vorlix --check did not reach the running instance"
wl_wait_focused "Spell Check" 15 || e2e_fail "the trigger command opened no check dialog"
i=$(e2e_suggestion_index Ths This)
wl_choose_suggestion "$i" 1
i=$(e2e_suggestion_index misteak mistake)
wl_choose_suggestion "$i" 0
wl_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open"
expected="This line has a mistake."
wl_expect_editor_text "$expected"

# The hotkey changed to Control+F7 in the main window: Control ticked, WinKey cleared, Change.
wl_focus "Checking Finished" || wl_focus "Vorlix 4.1" || e2e_fail "the main window could not be focused"
wl_keys Control_L+F7 Tab Tab space Tab Tab space Tab space
wl_focus "$(wl_editor_title)" || e2e_fail "gedit could not be focused"
wl_keys Control_L+a
e2e_wait_until 10 wl_primary_is "$expected" || e2e_fail "the text is not selected"
wl_wait_window "Vorlix 4.1" 10 || e2e_fail "the title did not return to 'Vorlix 4.1'"
wl_keys Control_L+F7
wl_wait_window "Checking Finished" 15 || e2e_fail "Control+F7 did not check"
wl_has_window "Spell Check" && e2e_fail "a check dialog opened for a correct text"
# The old binding is gone from sway (unbinding it again finds nothing).
wl_as swaymsg unbindsym Mod4+z >/dev/null 2>&1 && e2e_fail "sway still had the old binding Mod4+z"

# A second start without --check brings the first one forward and ends (it finds the
# first by its product title, which is back 4 s after a check).
wl_wait_window "Vorlix 4.1" 10 || e2e_fail "the title did not return to 'Vorlix 4.1'"
wl_focus "$(wl_editor_title)" || e2e_fail "gedit could not be focused"
first=$E2E_PROGRAM_PID
wl_start_program vorlix
second=$E2E_PROGRAM_PID
E2E_PROGRAM_PID=$first
e2e_wait_exit "$second" 10 || e2e_fail "the second start kept running"
wl_wait_focused "Vorlix 4.1" 10 ||
    e2e_fail "the second start did not bring the main window forward (focused: '$(wl_focused)')"

# An orderly end: the binding, the socket and the settings.
wl_as swaymsg '[title="^Vorlix 4.1$"] kill' >/dev/null
e2e_wait_exit "$first" 10 || e2e_fail "vorlix did not end when its window was closed"
wl_as swaymsg unbindsym Control+F7 >/dev/null 2>&1 && e2e_fail "the binding Control+F7 outlived the program"
[ -e "$socket" ] && e2e_fail "the trigger socket outlived the program"
[ "$(e2e_setting vorlix HotKeyRequiresControl)" = 1 ] || e2e_fail "Control was not saved"
[ "$(e2e_setting vorlix HotKeyRequiresWinKey)" = 0 ] || e2e_fail "WinKey was not cleared in the settings"
[ "$(e2e_setting vorlix HotKeyScanCode)" = 118 ] || e2e_fail "F7 (118) was not saved"
wl_as "$E2E_PROG_DIR/vorlix" --check 2>"$E2E_TMP/none.err" && e2e_fail "vorlix --check succeeded with nothing running"
grep -q "no running vorlix" "$E2E_TMP/none.err" || e2e_fail "vorlix --check said: $(cat "$E2E_TMP/none.err")"
e2e_log "PASS"
