#!/usr/bin/env bash
# The full edition on headless phoc (wlroots, as on phones) into native gedit: data-control,
# the virtual keyboard and foreign-toplevel as on sway, but no IPC for a hotkey. The program
# says once that the hotkey cannot be had, and the trigger command checks the window in front.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
WL_COMPOSITOR=phoc
wl_begin vorlix -- gedit aspell

original="Ths phone has a sentense."
expected="This phone has a sentence."
wl_start_editor "$original"
wl_start_program vorlix
# The one message: no hotkey on this compositor, and what to do.
wl_wait_window "Vorlix" 20 || e2e_fail "no message about the hotkey"
wl_screenshot "$E2E_ARTIFACTS/message-hotkey.png"
wl_focus "Vorlix" || e2e_fail "the message could not be focused"
wl_keys Return
wl_wait_no_window "Vorlix" 10 || e2e_fail "the message did not close"
wl_wait_window "Vorlix 4.1" 10 || e2e_fail "no main window titled 'Vorlix 4.1'"

wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"
wl_editor_select_all "$original"
wl_as "$E2E_PROG_DIR/vorlix" --check || e2e_fail "vorlix --check did not reach the running instance"
wl_wait_focused "Spell Check" 15 || e2e_fail "the check dialog does not have the focus (focused: '$(wl_focused)')"
wl_has_window "Checking Spelling" || e2e_fail "the main window's title does not say the check runs"
wl_screenshot "$E2E_ARTIFACTS/check-dialog.png"
wl_correct_and_expect "$expected" Ths This sentense sentence
e2e_log "PASS"
