#!/usr/bin/env bash
# Both editions on headless phoc (wlroots, as on phones) into native gedit: data-control, the
# virtual keyboard and foreign-toplevel as on sway, but no IPC for a hotkey. The program says
# once that the hotkey cannot be had, and the trigger command checks the window in front (the
# free edition in Aspell's check screen in foot).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
WL_COMPOSITOR=phoc
wl_begin vorlix quendra -- gedit aspell foot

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

# The free edition, once the full one has ended.
kill "$E2E_PROGRAM_PID" 2>/dev/null || true
e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "vorlix did not end"
wl_wait_no_window "Vorlix 4.1" 10 || e2e_fail "vorlix's window stayed"
original="Ths line has misteaks."
expected="This line has mistakes."
wl_start_editor "$original"
wl_start_program quendra
wl_wait_window "Quendra" 20 || e2e_fail "no message about the hotkey from the free edition"
wl_focus "Quendra" || e2e_fail "the free edition's message could not be focused"
wl_keys Return
wl_wait_no_window "Quendra" 10 || e2e_fail "the free edition's message did not close"
wl_wait_window "Quendra 4.2" 10 || e2e_fail "no main window titled 'Quendra 4.2'"
wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"
wl_editor_select_all "$original"
wl_as "$E2E_PROG_DIR/quendra" --check || e2e_fail "quendra --check did not reach the running instance"
wl_wait_focused "Quendra - Aspell" 15 || e2e_fail "the terminal with Aspell is not in front (focused: '$(wl_focused)')"
E2E_ASPELL_PID=$(e2e_wait_until 15 e2e_aspell_check_pid) || e2e_fail "Aspell's check screen did not start"
wl_aspell_answer "$(($(e2e_suggestion_index Ths This) + 1))"
wl_aspell_answer "$(($(e2e_suggestion_index misteaks mistakes) + 1))"
wl_wait_no_window "Quendra - Aspell" 15 || e2e_fail "the terminal stayed open"
wl_wait_window "Checking Finished" 10 || e2e_fail "the free edition's cycle did not finish"
e2e_wait_until 10 wl_focused_like "$(basename "$E2E_FILE")" || e2e_fail "gedit did not get the focus back (focused: '$(wl_focused)')"
wl_expect_editor_text "$expected"
e2e_log "PASS"
