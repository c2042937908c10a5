#!/usr/bin/env bash
# A role without a provider: the program started where sway's IPC is out of its reach (no
# SWAYSOCK) has no hotkey. It starts, says once which role is missing and what to do, and a
# check still runs from the trigger command, as a compositor's own key binding would start it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wl_begin vorlix -- gedit aspell

original="Ths line is checked."
wl_start_editor "$original"
# Closes the program's message box (titled with its name).
close_message() {
    wl_wait_window "Vorlix" 20 || e2e_fail "$1: no message"
    wl_screenshot "$E2E_ARTIFACTS/message-$2.png"
    wl_focus "Vorlix" || e2e_fail "$1: the message could not be focused"
    wl_keys Return
    wl_wait_no_window "Vorlix" 10 || e2e_fail "$1: the message did not close"
}

wl_start_program vorlix env -u SWAYSOCK
# One message, the main window's, says the hotkey cannot be had here and what to do.
close_message "hotkey registration" registration
wl_wait_window "Vorlix 4.1" 10 || e2e_fail "the program did not go on to its main window"
wl_has_window "Vorlix" && e2e_fail "a second message about the same role"

# The trigger command checks the window in front.
wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"
wl_editor_select_all "$original"
wl_as "$E2E_PROG_DIR/vorlix" --check || e2e_fail "vorlix --check did not reach the running instance"
wl_wait_focused "Spell Check" 15 || e2e_fail "the trigger command opened no check dialog"
i=$(e2e_suggestion_index Ths This)
wl_choose_suggestion "$i" 1
wl_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open"
wl_expect_editor_text "This line is checked."

e2e_log "PASS"
