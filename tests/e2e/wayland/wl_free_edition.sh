#!/usr/bin/env bash
# The free edition on headless sway: the hotkey opens Aspell's check screen in a native
# terminal (foot), the answers are typed there, the corrected text lands in native gedit.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wl_begin quendra -- gedit aspell foot

original="Ths line has misteaks."
expected="This line has mistakes."
wl_start_editor "$original"
wl_start_program quendra
wl_wait_window "Quendra 4.2" 20 || e2e_fail "no main window titled 'Quendra 4.2'"
wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"

wl_editor_select_all "$original"
wl_keys Super_L+z
wl_wait_window "Quendra - Aspell" 15 || e2e_fail "no terminal with Aspell appeared"
wl_has_window "Checking Spelling" || e2e_fail "the title does not say the check runs"
wl_wait_focused "Quendra - Aspell" 10 || e2e_fail "the terminal does not have the focus"
E2E_ASPELL_PID=$(e2e_wait_until 15 e2e_aspell_check_pid) || e2e_fail "Aspell's check screen did not start"
e2e_wait_until 15 e2e_waiting_for_input "$E2E_ASPELL_PID" || e2e_fail "Aspell does not wait for an answer"
wl_screenshot "$E2E_ARTIFACTS/aspell-terminal.png"
# Aspell numbers its suggestions from 1 in its own order.
i=$(e2e_suggestion_index Ths This)
wl_aspell_answer "$((i + 1))"
i=$(e2e_suggestion_index misteaks mistakes)
wl_aspell_answer "$((i + 1))"
wl_wait_no_window "Quendra - Aspell" 15 || e2e_fail "the terminal stayed open"
wl_wait_window "Checking Finished" 10 || e2e_fail "the cycle did not finish"
wl_expect_editor_text "$expected"
wl_clipboard_is "$expected" || e2e_fail "the clipboard holds '$(wl_clipboard)'"
trace="$E2E_TMP/quendra-trace.log"
for line in "Hotkey push detected" "Calling spellCheckClipboard" "pasting fixed back"; do
    grep -qF "$line" "$trace" || e2e_fail "trace lacks '$line'"
done
e2e_log "PASS"
